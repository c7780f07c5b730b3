/*
 * Generator steps with empty bodies: calling one leaves its output untouched.
 */
#include "Generator.h"
namespace orv::gen {
void MakeMenuArt(const TForm1&, TOutput&) {}
void MakeSounds(TOutput&) {}
void MakeMusic(TOutput&) {}
void MakeTexts(const TForm1&, TOutput&) {}
}
