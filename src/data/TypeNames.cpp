/*
 * Looks up how an aircraft type is shown to the player from the code that names it in the
 * missions. TypeNames walks one constant table from the top and hands back a pointer to the
 * matching row. TypeTitle and TypeLabel both go through it and differ only in the column they
 * return and in what they do on a miss, where they give back the code they were asked about.
 * Nothing here changes at run time, so calls may come in any order.
 */
#include "data/TypeNames.h"

#include <array>

#include "data/Functions.h"
#include "platform/Language.h"

namespace orv {

namespace {

// The aircraft (rows 0..67) and the heavy bombers (100..105); the pictures of
// the aircraft pages are drawn with these names. The full names are marked
// for translation and looked up where they are shown.
// clang-format off
const TTypeNames kNames[] = {
    {"ZERO21", "A6M2", TrMark("零式艦上戦闘機二一型")},
    {"ZERO52", "A6M5", TrMark("零式艦上戦闘機五二型")},
    {"TYPE97", "Ki-27", TrMark("九七式戦闘機")},
    {"TYPE1", "Ki-43", TrMark("一式戦闘機 隼")},
    {"RAIDEN", "J2M3", TrMark("局地戦闘機 雷電")},
    {"SHOKI", "Ki-44", TrMark("二式単座戦闘機 鍾馗")},
    {"SHOKI2", "Ki-44", TrMark("二式単座戦闘機 鍾馗 二型丙")},
    {"TORYU", "Ki-45", TrMark("二式複座戦闘機 屠龍")},
    {"HIEN", "Ki-61", TrMark("三式戦闘機 飛燕")},
    {"SIDEN", "N1K1-J", TrMark("局地戦闘機 紫電")},
    {"SIDEN21", "N1K2-J", TrMark("局地戦闘機 紫電改")},
    {"GEKKO", "J1N1", TrMark("夜間戦闘機 月光")},
    {"HAYATE", "Ki-84", TrMark("四式戦闘機 疾風")},
    {"TYPE5", "Ki-100", TrMark("五式戦闘機")},
    {"REPPU", "A7M2", TrMark("艦上戦闘機 烈風")},
    {"SINDEN", "J7W1", TrMark("局地戦闘機 震電")},
    {"Ju87G", "Ju87G", TrMark("ユンカース Ju87G")},
    {"KI83", "Ki-83", TrMark("試作遠距離戦闘機 キ83")},
    {"JINPU", "J6K1", TrMark("局地戦闘機 陣風")},
    {"SHUSUI", "J8M1", TrMark("局地戦闘機 秋水")},
    {"F2A", "F2A", TrMark("ブリュースター F2A")},
    {"F4F3", "F4F", TrMark("グラマン F4F-3")},
    {"F4F4", "F4F", TrMark("グラマン F4F-4")},
    {"P39", "P-39", TrMark("ベル P-39")},
    {"P40", "P-40", TrMark("カーチス P-40")},
    {"P38", "P-38", TrMark("ロッキード P-38")},
    {"F6F3", "F6F", TrMark("グラマン F6F-3")},
    {"F6F5", "F6F", TrMark("グラマン F6F-5")},
    {"P47D", "P-47", TrMark("リパブリック P-47D")},
    {"P51D", "P-51", TrMark("ノースアメリカン P-51D")},
    {"F4U", "F4U", TrMark("ヴォート F4U")},
    {"P63", "P-63", TrMark("ベル P-63")},
    {"F8F", "F8F", TrMark("グラマン F8F")},
    {"P61", "P-61", TrMark("ノースロップ P-61")},
    {"XF5U", "XF5U", TrMark("ヴォート XF5U")},
    {"He162", "He162", TrMark("ハインケル He162")},
    {"T99SB", "D3A", TrMark("九九式艦上爆撃機")},
    {"SUISEI", "D4Y", TrMark("艦上爆撃機 彗星")},
    {"SBD", "SBD", TrMark("ダグラス SBD")},
    {"IL2", "IL-2", TrMark("イリューシン IL-2")},
    {"MEIRYU", "MEIRYU", TrMark("試作戦闘機 冥竜")},
    {"Bf109e", "Bf109", TrMark("メッサーシュミット Bf109E")},
    {"Bf109f", "Bf109", TrMark("メッサーシュミット Bf109F")},
    {"Bf109g", "Bf109", TrMark("メッサーシュミット Bf109G")},
    {"Fw190A", "Fw190", TrMark("フォッケウルフ Fw190A")},
    {"Fw190D", "Fw190D", TrMark("フォッケウルフ Fw190D")},
    {"Ta152H", "Ta152", TrMark("フォッケウルフ Ta152H")},
    {"Bf110E", "Bf110", TrMark("メッサーシュミット Bf110E")},
    {"Me262A", "Me262", TrMark("メッサーシュミット Me262A")},
    {"Do335", "Do335", TrMark("ドルニエ Do335")},
    {"Me410", "Me410", TrMark("メッサーシュミット Me410")},
    {"Me163", "Me163", TrMark("メッサーシュミット Me163")},
    {"SB2C", "SB2C", TrMark("カーチス SB2C")},
    {"SPIT1", "Spit I", TrMark("スーパーマリン スピットファイア I")},
    {"SPIT5", "Spit V", TrMark("スーパーマリン スピットファイア V")},
    {"SPIT9", "Spit IX", TrMark("スーパーマリン スピットファイア IX")},
    {"SPIT21", "Spit 21", TrMark("スーパーマリン スピットファイア 21")},
    {"Hurric1", "Hurri", TrMark("ホーカー ハリケーン I")},
    {"Hurric2", "Hurri", TrMark("ホーカー ハリケーン II")},
    {"Mosq6", "Mosq", TrMark("デ・ハビランド モスキート")},
    {"Typhoon", "Typh", TrMark("ホーカー タイフーン")},
    {"Tempest", "Temp", TrMark("ホーカー テンペスト")},
    {"BeauF10", "Beau", TrMark("ブリストル ボーファイター")},
    {"Blenheim", "Blen", TrMark("ブリストル ブレニム")},
    {"BARRACUDA", "Barra", TrMark("フェアリー バラクーダ")},
    {"RYUSEI", "B7A", TrMark("艦上攻撃機 流星")},
    {"Ju87D", "Ju87", TrMark("ユンカース Ju87D")},
    {"Ju88G", "Ju88", TrMark("ユンカース Ju88G")},
    {"Betty", "G4M", TrMark("一式陸上攻撃機")},
    {"B17E", "B-17", TrMark("ボーイング B-17E")},
    {"B29", "B-29", TrMark("ボーイング B-29")},
    {"LCaster", "Lanc", TrMark("アブロ ランカスター")},
    {"He111H", "He111", TrMark("ハインケル He111H")},
    {"Hiryu", "Ki-67", TrMark("四式重爆撃機 飛龍")},
};
// clang-format on

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed. Only Code is compared: a label such as "Ki-44" or "Bf109" is shared by several rows and
// cannot identify a type.
const TTypeNames* TypeNames(std::string_view code) {
  // Case is ignored because missions spell codes freely: "Zero21" finds the row "ZERO21".
  for (const TTypeNames& n : kNames)
    if (SameTextIgnoreCase(code, n.Code)) return &n;
  // Types that are not in the table, such as buildings and ships, end here, so a direct caller has
  // to test for nullptr.
  return nullptr;
}

// The title comes back untranslated.
std::string_view TypeTitle(std::string_view code) {
  const TTypeNames* n = TypeNames(code);
  // On a miss the view returned is the caller's own, so it lasts only as long as the text passed
  // in; a temporary string must not be used here if the result is kept.
  return n ? std::string_view(n->Title) : code;
}

// "zero52" gives "A6M5", while a code without a row, such as "AirPort", comes back unchanged.
std::string_view TypeLabel(std::string_view code) {
  const TTypeNames* n = TypeNames(code);
  // The same lifetime rule as in TypeTitle holds: a table label lasts for the whole run, an echoed
  // code only as long as its source.
  return n ? std::string_view(n->Label) : code;
}

}  // namespace orv
