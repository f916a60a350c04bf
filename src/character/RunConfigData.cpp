#include "character/RunConfigData.h"

RunConfigData::RunConfigData()
    : ChallegeLevels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
      // The last rows break the steady steps of the others (2000 and 3000 metres, 6000
      // coins); players' run levels index these rows, so they stay exactly as they are.
      ChallegeDistances{200, 400, 600, 800, 1000, 1200, 1400, 1600, 2000, 3000},
      ChallegeTime{10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
      ChallegeCoin{1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 6000} {}
