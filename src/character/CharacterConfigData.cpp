/*
 * Supplies the numbers that the runner's tap and per-frame code reads back through the getters, so
 * the game's balance is tuned by editing the literals here.
 */
#include "character/CharacterConfigData.h"

// Each initializer is a constant, so none depends on another member being set first. The starting
// coins are absent because their default stands in the class.
CharacterConfigData::CharacterConfigData()
    : m_coin_Init_Upgrade_Speed(3000),
      m_coin_Init_Upgrade_Stamina(3000),
      m_coin_Init_Upgrade_Recover(3000),
      m_coin_Init_Upgrade_Sprint(3000),
      m_coin_Init_Click_Array{1, 2, 3, 4, 5},
      m_speed_Init_Level(1),
      m_speed_Init_LevelAdd(0.2f),
      m_speed_Init(1.0f),
      m_speed_Init_Threshold{0.0f, 10.0f, 25.0f, 35.0f, 50.0f},
      m_speed_Init_Attenuation{4.0f, 6.0f, 8.0f, 10.0f, 12.0f},
      m_stamina_Init_Level(1),
      m_stamina_Init_LevelAdd(0.2f),
      m_stamina_Init(20.0f),
      m_stamina_Init_ClickReduce(0.02f),
      m_stamina_Init_Attenuation{0.0f, 0.03f, 0.06f, 0.08f, 0.0f},
      m_recover_Init_Level(1),
      m_recover_Init_LevelAdd(0.1f),
      m_recover_Init(1.0f),
      m_sprint_Init_Level(1),
      m_sprint_Init_LevelAdd(1),
      m_sprint_Init(10),
      m_sprintProgress_Init_ClickAdd{0.6f, 1.2f, 1.7f, 3.0f},
      m_sprintProgress_Init_Attenuation{0.5f, 1.2f, 2.1f, 3.0f},
      m_sprintFireTime(5.0f) {
    // The gauge's range keeps 0 as its empty end; only the full end is set.
    m_sprintProgress_Init_Range[1] = 100.0f;
}
