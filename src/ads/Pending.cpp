// TEMPORARY: link stubs until the ad host is written. Delete as you implement.
#include "ads/AdEmpty.h"
#include "ads/plat.h"

AdEmpty::AdEmpty() {}
void AdEmpty::Awake() {}
void AdEmpty::Start() {}
void AdEmpty::ADShowReward(const std::string&) {}
void AdEmpty::ADShowChaPing() {}
void plat::Start() {}
void plat::Update() {}
