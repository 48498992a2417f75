#pragma once
// Tags by which scene objects of the tile world are told apart (compared as exact strings).
// A ground cell with any other tag is plain ground.

namespace grel::tags {

inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kDungeonWeapon = "DungeonWeapon";    // colliders that hurt characters
inline constexpr const char* kSmashable = "Smashable";            // the collider of a pot
inline constexpr const char* kShooter = "Shooter";                // bullets pass through it
inline constexpr const char* kMovingPlatform = "MovingPlatform";  // ground cells below
inline constexpr const char* kChangeDirection = "ChangeDirection";
inline constexpr const char* kSlidingPlatform = "SlidingPlatform";
inline constexpr const char* kButtonTile = "ButtonTile";
inline constexpr const char* kGoal = "Goal";
inline constexpr const char* kStart = "Start";

}  // namespace grel::tags
