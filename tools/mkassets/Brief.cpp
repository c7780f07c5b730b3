// brief.orv (the briefings of the built-in missions) and a few sample mission
// files for Append/, all stored in CP932 with CR LF line ends.
#include <sstream>

#include "Generator.h"
#include "platform/Text.h"

namespace orv::gen {

// Both texts are defined in other source files. A const at namespace scope has internal linkage by
// default, so the extern is needed for them to link, and the declarations must stay outside the
// unnamed namespace below.
extern const char* const kBriefSource;    // BriefSource.cpp
extern const char* const kBriefSourceEn;  // BriefSourceEn.cpp

namespace {

// Text in CP932 with CR LF line ends; fails when a character has no CP932 form.
std::string ToFile(const std::string& utf8, const std::string& what, TOutput& out) {
  // Holds the text still in UTF-8 but with its final line ends, so that the check after the
  // conversion can compare like with like.
  std::string crlf;
  // getline drops only the LF, so the source must use bare LF: a line that already ended in CR
  // would come out with two. A last line without a line end gains one, so "a\nb" becomes
  // "a\r\nb\r\n", while empty text stays empty.
  std::istringstream in(utf8);
  std::string line;
  while (std::getline(in, line)) crlf += line + "\r\n";
  std::string cp = Utf8ToCp932(crlf);
  // The conversion is checked by a round trip: a character that CP932 cannot hold does not come
  // back as itself, so the two strings differ. The message names the text but not the character or
  // its line.
  if (Cp932ToUtf8(cp) != crlf) out.Fail(what + ": a character has no Shift-JIS form");
  return cp;
}

// The text starts right after the opening parenthesis so that the file has no blank first line.
// The thirty seconds promised in Message are Wave2_time of Camp2, and UnitSet3 with wave=2 is that
// reinforcement; change them together.
const char* const kSampleDogfight = R"APM(; Orvanta mission file sample: a fighter sweep over the sea.
; Section and key names are read without regard to letter case.
[Mission]
Name=サンプル１：洋上の空戦
Message=ミッションファイルのサンプルです。#味方の零戦三機とともに、敵のＦ４Ｆ編隊を迎え撃ってください。#三十秒後に敵の増援が現れます。#機体は自由に選べます。
Rank=2
Capt_Win=敵戦闘機の全機撃墜
Author=Orvanta
DfPlane=Zero21
PlaneSelectable=1
Map=海海海海
reward=800
Sky=0
type=0

[Camp1]
Name=友軍
Wave1_comment=敵編隊、接近中！
Escape=Succeed,fail,HTF
WinCond=NoEnemyFighter

[Camp2]
Name=敵軍
Wave2_time=30
Wave2_comment=敵の増援、到着！
Escape=Succeed,fail,HTF
WinCond=NoEnemyFighter

[PlayerUnit]
Block=1
Sector=6
Factor=NoBomb

[UnitSet1]
Camp=1
level=3
UnitName=Zero21
Block=1
Sector=5
Num=3
Factor=NoBomb

[UnitSet2]
Camp=2
level=3
wave=1
UnitName=F4F3
Block=4
Sector=2
Num=3
Factor=NoBomb

[UnitSet3]
Camp=2
wave=2
UnitName=F4F4
Block=4
Sector=8
Num=2
Factor=NoBomb
)APM";

// Message gives the reinforcement as twenty-five seconds, matching Wave2_time=25 and the wave=2
// set at the end.
const char* const kSampleStrike = R"APM(; Orvanta mission file sample: dive bombers against a harbour.
[Mission]
Name=サンプル２：港湾攻撃
Message=艦上爆撃機で敵の港を攻撃するサンプルです。#港内に停泊する駆逐艦と輸送船を爆撃してください。#Ｘキーで爆弾を投下します。#二十五秒後に敵の迎撃機が増援に現れます。
Rank=3
Capt_Win=敵ユニットの８割以上の撃破
Capt_Lose=味方爆撃機の全滅
Author=Orvanta
DfPlane=SBD
PlaneSelectable=0
Map=海海港陸陸
reward=1200
Sky=2
type=1

[Camp1]
Name=攻撃隊
Escape=Succeed,fail,HTF
WinCond=Splash80Per

[Camp2]
Name=守備隊
Wave2_time=25
Wave2_comment=敵迎撃機、発進！
Escape=Succeed,fail,HTF
WinCond=NoEnemyBomber

[PlayerUnit]
Block=1
Sector=4

[UnitSet1]
Camp=1
level=4
UnitName=SBD
Block=1
Sector=3
Num=3

[UnitSet2]
UnitName=F4F4
Block=1
Sector=5
Num=2
Factor=NoBomb

[UnitSet3]
Camp=2
level=3
UnitName=Destroyer
Block=3
Sector=5
Num=2
Factor=StandInLine,freeze

[UnitSet4]
UnitName=TroopShip
Block=3
Sector=8
Num=2
Factor=StandInLine,freeze

[UnitSet5]
SetName=modbase
Block=4
Sector=6

[UnitSet6]
UnitName=AAC
Block=4
Sector=2
Num=2

[UnitSet7]
UnitName=Zero21
Block=4
Sector=9
Num=2
Factor=NoBomb

[UnitSet8]
wave=2
UnitName=Zero52
Block=6
Sector=2
Num=3
Factor=NoBomb
)APM";

// The forty seconds in Message match Wave2_time=40, and UnitSet6 is the second group of B29.
const char* const kSampleDefence = R"APM(; Orvanta mission file sample: defending a town against heavy bombers.
[Mission]
Name=サンプル３：都市防空戦
Message=重爆撃機の編隊から街を守るサンプルです。#Ｂ－２９の梯団は四十秒後にもう一波やってきます。#護衛のＰ－５１に気をつけてください。
Rank=4
Capt_Win=敵爆撃機の全機撃退
Capt_Lose=友軍ユニットの半数の損失
Author=Orvanta
DfPlane=HIEN
PlaneSelectable=1
Map=陸市市陸
reward=1500
Sky=3
type=2

[Camp1]
Name=防空隊
Escape=NoL,Succeed,fail,HTF
WinCond=NoEnemyBomber,NoEnemyUnrelease

[Camp2]
Name=爆撃隊
Wave2_time=40
Wave2_comment=敵編隊、第二波確認！
Escape=NoR,Succeed,fail,HTF
WinCond=Splash50per

[PlayerUnit]
Block=2
Sector=3
Factor=NoBomb

[UnitSet1]
Camp=1
level=4
UnitName=Shoki
Block=2
Sector=2
Num=3
Factor=NoBomb

[UnitSet2]
SetName=city
Block=2
Sector=4
Num=12

[UnitSet3]
UnitName=AAC
Block=3
Sector=6
Num=2

[UnitSet4]
Camp=2
level=4
UnitName=B29
Block=5
Sector=6
Num=3
Factor=EID

[UnitSet5]
UnitName=P51D
Block=5
Sector=6
Num=2
Factor=NoBomb,EID

[UnitSet6]
wave=2
UnitName=B29
Block=6
Sector=2
Num=3
Factor=EID
)APM";

}  // namespace

void MakeTexts(const TForm1&, TOutput& out) {
  out.File("brief.orv", ToFile(kBriefSource, "brief.orv", out));
  // A translation's brief file is UTF-8, in its language's folder.
  std::string en;
  // ToFile is not used here because it would turn the text into CP932; only its line-end step is
  // repeated, so no character is rejected.
  std::istringstream in(kBriefSourceEn);
  for (std::string line; std::getline(in, line);) en += line + "\r\n";
  out.File("lang/en/brief.orv", en);
  out.File("Append/sample1.apm", ToFile(kSampleDogfight, "sample1.apm", out));
  out.File("Append/sample2.apm", ToFile(kSampleStrike, "sample2.apm", out));
  out.File("Append/sample3.apm", ToFile(kSampleDefence, "sample3.apm", out));
}

}  // namespace orv::gen
