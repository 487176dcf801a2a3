#pragma once

#include <QImage>

// One moment of Merlin: every part of the drawing is steered by these numbers, so
// animations are made by interpolating a few key poses.
struct Arm
{
    double upper = 0;  // degrees from hanging straight down, positive = away from the body
    double fore = 0;   // same measure for the forearm
    int hand = 0;      // Hand value
};

enum Hand { HandOpen, HandFist, HandPoint, HandGrip, HandPalm };
enum Symbol { SymbolNone, SymbolQuestion, SymbolExclaim, SymbolSleep, SymbolBulb, SymbolNote, SymbolHeart, SymbolThought };

struct Pose
{
    // whole figure, around the feet
    double x = 0, y = 0, lean = 0, scaleX = 1, scaleY = 1;
    // head
    double headTilt = 0, headTurn = 0, headDy = 0;
    double eyeX = 0, eyeY = 0, lids = 0, happyEyes = 0, eyeSize = 1;
    double brow = 0;     // -1 frown .. 1 raised
    double browSad = 0;  // inner ends raised
    double smile = 0.6;  // shape of the closed mouth, -1 frown .. 1 grin
    int mouth = 0;       // 0 closed, 1-4 open wider, 5 medium, 6 narrow, 7 yawn
    double hatSway = 0;
    double hatLift = 0;  // pixels the hat is raised by its brim
    double step = 0;     // -1..1: which foot steps forward while walking
    // arms: left is the free hand on the viewer's left, right holds the staff
    Arm left {12, -55, HandOpen};
    Arm right {24, 4, HandGrip};
    // staff
    double staffTilt = 0;     // degrees from upright, positive leans the top to the viewer's right
    double staffInHand = 1;   // 0: the staff leans beside him
    double staffGlow = 0;
    // book and quill
    double book = 0, bookOpen = 0, pageTurn = -1;
    double quill = 0, quillPhase = 0;
    double glass = 0;  // magnifying glass in the free hand
    // effects
    double sparkle = 0, sparklePhase = 0;  // a swirl of stars
    double burst = 0;                      // radial burst from the staff tip
    int symbol = SymbolNone;
    double symbolT = 0;                    // 0..1 grows the symbol in
    double motion = 0;                     // motion lines: sign gives the side
    double motionV = 0;                    // vertical motion lines
    double ring = 0;                       // a ring of magic round the feet (show/hide)
    double figure = 1;                     // below 0.5 only the effects are drawn
};

Pose lerp(const Pose& a, const Pose& b, double t);

constexpr int kFrameSize = 128;

// Draws the pose into a transparent frame-sized ARGB image (anti-aliased inside).
QImage drawMerlin(const Pose& pose);
