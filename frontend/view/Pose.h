#pragma once
// How a character figure stands for an animation state: the window poses body, limbs and sword
// from the state's name and its normalised time, so every state reads at a glance.
#include <string_view>

namespace fe {

enum class PoseKind { Idle, Walk, Jog, Attack, PowerAttack, Block, Hit, Death };

/// Joint angles in degrees. Forward means toward the figure's facing (+Z).
struct FigurePose {
    PoseKind kind = PoseKind::Idle;
    float lean = 0;        ///< upper body tipped forward
    float twist = 0;       ///< upper body turned about the vertical
    float fall = 0;        ///< whole figure tipped over at the feet (-90: flat on its back)
    float crouch = 0;      ///< hips lowered, in figure heights
    float bob = 0;         ///< whole figure raised, in figure heights
    float rightArm = 0;    ///< sword arm raised forward
    float rightArmOut = 0; ///< sword arm raised to the side
    float leftArm = 0;
    float leftLeg = 0; ///< legs swung forward
    float rightLeg = 0;
    float sword = 0; ///< sword tipped forward from the line of the arm
};

/// Sorts a state name into a pose family ("Attack2" is an attack, "jog" and "Jog" both jog).
PoseKind poseKindOf(std::string_view state);
/// Which attack of a family: the state's last digit (1 when none), 3 for a hair attack.
int attackVariantOf(std::string_view state);
/// The pose for a state at a normalised time (0..1 over one play of its clip; loops wrap).
FigurePose poseFor(std::string_view state, float normalizedTime);
/// How long a figure takes to move from one state's pose into the next's, in seconds.
inline constexpr float kPoseBlendSeconds = 0.15f;
/// `from` at 0, `to` at 1, every joint in between; the family is `to`'s once past half.
FigurePose blendPoses(const FigurePose& from, const FigurePose& to, float weight);

} // namespace fe
