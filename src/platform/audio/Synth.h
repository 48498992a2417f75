#pragma once
// The game's own sounds, synthesised from fixed parameters (SoundCache keeps them between runs).
// Every clip is mono at 44100 Hz, peaks below 0.9 and starts and ends at silence, so none
// clicks; "carEngine" and the songs are also made to loop without a seam.
// The noise in each clip is seeded, so a clip is the same on every run.
// To listen to one: Synth::Make("coin")->WriteWav("coin.wav").
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundBuilder.h"

namespace grel {

class Synth {
 public:
  // The clip of that name, or nullptr for a name not in Names().
  static std::unique_ptr<AudioClip> Make(std::string_view name);
  // What Make(name) would make (length, loop, fingerprint), without making it; nothing for a
  // name not in Names().
  static std::optional<SoundBuilder::Plan> Plan(std::string_view name);
  static std::vector<std::string_view> Names();
  // The clip made a block at a time as it plays (SoundBuilder::StreamOf), sample for sample
  // what Make(name) makes: for the songs, each of which takes about a second to make whole.
  // Nothing for a clip that is made whole.
  static std::unique_ptr<SoundBuilder::Stream> Stream(std::string_view name);
  static bool Streams(std::string_view name);
  // Songs made whole so far in this run (by Make or a lazy clip's first play): each one held
  // whatever waited for it for about a second.
  static int SongsMadeWhole();

  static AudioClip Coin();
  static AudioClip Pot();        // a clay pot smashed
  static AudioClip Step();       // one footfall with a rest after it, so a loop walks
  static AudioClip Hop();
  static AudioClip SpikeUp();
  static AudioClip SpikeDown();
  static AudioClip Chop();       // an axe swung into a block
  static AudioClip Shot();
  static AudioClip Platform();   // a moving platform arriving at its end
  static AudioClip Button();     // a floor switch pressed
  static AudioClip Door();       // a stone door sliding and settling
  static AudioClip Flame();      // a jet of fire catching: a roaring whoosh with crackles
  static AudioClip Slide();      // a character skidding over sliding ground
  static AudioClip Spawn();      // a lift winding up out of the floor, ending in a latch
  static AudioClip CarEngine();  // 1 s loop
  static AudioClip TrainHorn();
  static AudioClip Win();
  static AudioClip Lose();
  static AudioClip Click();      // interface click
  // The songs (SynthMusic.cpp): each a minute or more of sections (intro, A, B, a bridge, a
  // key change, fills) before it comes round again, joining its end to its start without a seam.
  static AudioClip MenuMusic();   // the home screen's
  static AudioClip LevelMusic();  // the level mode's
  static AudioClip FloorMusic();  // the floor mode's
  static AudioClip RaceMusic();   // the race's
  // The enemies: their steps (each with a rest after it, so a loop walks) and their ends.
  static AudioClip Stomp();      // the spiked brute's heavy footfall
  static AudioClip Scuttle();    // the snapper's quick clicking legs
  static AudioClip Swish();      // the lantern bearer's robe gliding over stone
  static AudioClip Squelch();    // a slime's hop
  static AudioClip Poof();       // an enemy bursting
  static AudioClip Splat();      // a slime bursting
  // The endless run's moments that no tile or character makes, and its music.
  static AudioClip RunStart();   // a run begins
  static AudioClip Treasure();   // the gold out of a pot
  static AudioClip RunOver();    // the game-over panel comes up
  static AudioClip RunMusic();   // the run's song (SynthMusic.cpp)

  // The player's changes of state.
  static AudioClip Hurt();       // struck, a life lost
  static AudioClip Shield();     // the moments of safety after a hit begin
  static AudioClip Ready();      // and end
  static AudioClip Fall();       // over the edge into the dark
};

}  // namespace grel
