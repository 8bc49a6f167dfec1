#pragma once

// The game's sound cues. Each plays its entry of the cue table on the effects source of the audio
// controller; game code never names clips.
class SoundHelper {
public:
    static void Button();
    static void LevelUp();
    static void WinCheer();
    static void Victory();
    static void Defeat();
    // At most once per 0.1 s of real time, however many units are hurt together.
    static void Injured();
    static void DialogOpen();
    // The start countdown's step 0, 1 or 2.
    static void BattleStart(int index);
    static void BossComing();
    static void PlayerLevelUp();
};
