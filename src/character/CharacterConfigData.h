/*
 * Holds the numbers by which Character pays for taps, moves speed, stamina and the sprint gauge,
 * and drains the boost. Array getters return const references, so a caller must not keep one
 * longer than the object. Entries of different arrays belong together by index, picked by speed
 * band on a tap and by speed step each frame.
 */
#pragma once

#include <array>

// The fixed tuning of the runner and of the progression. Every value is set by the
// constructor and never changes; no file supplies them. Floats are the nearest 32-bit floats
// to the decimal values.
class CharacterConfigData {
public:
    CharacterConfigData();

    int Coin_Init() const { return m_coin_Init; }
    int Coin_Init_Upgrade_Speed() const { return m_coin_Init_Upgrade_Speed; }
    int Coin_Init_Upgrade_Stamina() const { return m_coin_Init_Upgrade_Stamina; }
    int Coin_Init_Upgrade_Recover() const { return m_coin_Init_Upgrade_Recover; }
    int Coin_Init_Upgrade_Sprint() const { return m_coin_Init_Upgrade_Sprint; }
    // Entry 4 pays for the tap that fills the gauge and for taps during the boost; the others go
    // by speed.
    const std::array<int, 5>& Coin_Init_Click_Array() const { return m_coin_Init_Click_Array; }
    int Speed_Init_Level() const { return m_speed_Init_Level; }
    float Speed_Init_LevelAdd() const { return m_speed_Init_LevelAdd; }
    float Speed_Init() const { return m_speed_Init; }
    // Must ascend, because a tap tests entries 3 down to 0 and takes the first match. Entry 4 is
    // the speed set when the boost starts.
    const std::array<float, 5>& Speed_Init_Threshold() const { return m_speed_Init_Threshold; }
    const std::array<float, 5>& Speed_Init_Attenuation() const { return m_speed_Init_Attenuation; }
    int Stamina_Init_Level() const { return m_stamina_Init_Level; }
    float Stamina_Init_LevelAdd() const { return m_stamina_Init_LevelAdd; }
    float Stamina_Init() const { return m_stamina_Init; }
    // Also the least stamina a tap needs; below it the tap is ignored.
    float Stamina_Init_ClickReduce() const { return m_stamina_Init_ClickReduce; }
    const std::array<float, 5>& Stamina_Init_Attenuation() const {
        return m_stamina_Init_Attenuation;
    }
    int Recover_Init_Level() const { return m_recover_Init_Level; }
    float Recover_Init_LevelAdd() const { return m_recover_Init_LevelAdd; }
    float Recover_Init() const { return m_recover_Init; }
    int Sprint_Init_Level() const { return m_sprint_Init_Level; }
    int Sprint_Init_LevelAdd() const { return m_sprint_Init_LevelAdd; }
    int Sprint_Init() const { return m_sprint_Init; }
    const std::array<float, 2>& SprintProgress_Init_Range() const {
        return m_sprintProgress_Init_Range;
    }
    // Chosen by the speed after the tap: 30 lies between 25 and 35, so entry 2 adds 1.7.
    const std::array<float, 4>& SprintProgress_Init_ClickAdd() const {
        return m_sprintProgress_Init_ClickAdd;
    }
    const std::array<float, 4>& SprintProgress_Init_Attenuation() const {
        return m_sprintProgress_Init_Attenuation;
    }
    // Divides the full gauge into the boost's drain, 100 / 5 = 20 per second, so it must not be
    // zero.
    float SprintFireTime() const { return m_sprintFireTime; }

private:
    int m_coin_Init = 0;  // a first start begins with no coins
    int m_coin_Init_Upgrade_Speed;
    int m_coin_Init_Upgrade_Stamina;
    int m_coin_Init_Upgrade_Recover;
    int m_coin_Init_Upgrade_Sprint;
    std::array<int, 5> m_coin_Init_Click_Array;
    int m_speed_Init_Level;
    float m_speed_Init_LevelAdd;
    float m_speed_Init;
    std::array<float, 5> m_speed_Init_Threshold;
    std::array<float, 5> m_speed_Init_Attenuation;
    int m_stamina_Init_Level;
    float m_stamina_Init_LevelAdd;
    float m_stamina_Init;
    float m_stamina_Init_ClickReduce;
    std::array<float, 5> m_stamina_Init_Attenuation;
    int m_recover_Init_Level;
    float m_recover_Init_LevelAdd;
    float m_recover_Init;
    int m_sprint_Init_Level;
    int m_sprint_Init_LevelAdd;
    int m_sprint_Init;
    // The braces zero the empty end, which Update compares with to end the boost.
    std::array<float, 2> m_sprintProgress_Init_Range{};
    std::array<float, 4> m_sprintProgress_Init_ClickAdd;
    std::array<float, 4> m_sprintProgress_Init_Attenuation;
    float m_sprintFireTime;
};
