/*
 * Defines the name tables of the three factor enums; the entry at int(member) is that member's
 * name, so the order here must follow the enums in the header.
 */
#include "data/Defs.h"

namespace orv {

// Entry 0 pairs with the first member and entry 24, "ICOnly", with the last.
const char* const kActFactorNames[25] = {
    "BombAbout", "Nogun",       "Nobomb",     "Noshot",       "EID",         "PreferDF",   "UnDoneUE",
    "Repaired",  "NoTargNoMove", "NoStrafe",  "InitOnBase",   "Escaper",     "Destination", "Target",
    "ZoneDefense", "GoDestined", "PinPointBomb", "StandInLine", "Unload",     "Embark",     "runout",
    "LessFuel",  "freeze",      "HalfHP",     "ICOnly"};

const char* const kCampFactorNames[17] = {
    "TemporaryVoid", "NoEnemyFighter", "NoEnemyBomber", "NoEnemyFleet", "NoEnemyTank",   "NoEnemyHead",
    "NoEnemyEmbark", "SplashAllTarget", "MoreHead",     "OrCheck",      "SplashOne",     "Splash80Per",
    "Splash50Per",   "PassDestined",   "PCheckEnable",  "TargetEscape", "NoEnemyUnrelease"};

const char* const kCampEscFactorNames[6] = {"NoL", "NoR", "Succeed", "fail", "HTF", "NoBase"};

}  // namespace orv
