#include "ui/MenuItems.h"

#include "app/ORVmain.h"
#include "platform/Language.h"
#include "ui/KeysPage.h"
#include "ui/LanguageRow.h"

namespace orv {

TMenuItems MakeMenuItems() {
  // The settings of the options page share one picture width, so that their
  // value strips, which start 260 pixels after the row's picture, stand in
  // one column (the widest caption's width).
  constexpr int kOptionRowWidth = 310;
  struct TRow {
    int Width, Kind, Enabled;
    const char* Help1;
    const char* Help2;
  };
  static const TRow kRows[kMenuPictureCount] = {
      {195, 0, 0, "", ""},
      {335, 0, 1, TrMark("ゲームモードを選択します"), ""},
      {240, 0, 1, TrMark("ドッグファイトシーンの保存データをリプレイできます"), ""},
      {130, 0, 1, TrMark("オプションメニューでゲーム中の設定を変更できます"), ""},
      {80, 0, 1, TrMark("オプション設定を保存してゲームを終了します"), ""},
      {185, 0, 1, TrMark("様々なミッションを繰り返して大戦を戦い抜くモードです"), ""},
      {270, 0, 1, TrMark("CAMPAIGNに登場したミッションを単独でプレイできます"), ""},
      {285, 0, 1, TrMark("ユーザー自主制作の追加ミッションをプレイできます"), ""},
      {165, 0, 1, TrMark("練習用のミッションです"), ""},
      {290, 0, 1, TrMark("戦闘機同士の空戦デモを観賞するモードです"), ""},
      {315, 0, 1, TrMark("テストプレイバージョン用に用意されたミッションです"), ""},
      {315, 0, 1, TrMark("ゲーム画面の見かたに関する説明を表示します"), ""},
      {330, 0, 1, TrMark("操作可能な戦闘機・爆撃機のデータを閲覧できます"), ""},
      {kOptionRowWidth, 2, 0, TrMark("ポリゴンの半透明効果のオンオフを設定します"), TrMark("オフにすると一部画面効果が簡易表示で代替されます")},
      {kOptionRowWidth, 2, 0, TrMark("BGMのオンオフを設定します"), ""},
      {kOptionRowWidth, 3, 0, TrMark("効果音の音量を調節します"), ""},
      {kOptionRowWidth, 2, 1, TrMark("ドッグファイトシーンの自動保存のオンオフを設定します"), ""},
      {130, 0, 0, "", ""},
      {130, 0, 0, "", ""},
      {310, 0, 0, "", ""},
      {350, 0, 0, "", ""},
      {0, 0, 0, "", ""},
      {380, 0, 0, "", ""},
      {380, 0, 0, "", ""},
      {kOptionRowWidth, 2, 0, TrMark("本来の速度(毎秒60ｺﾏ)を維持するための描画ｽｷｯﾌﾟを積極的に行います"),
       TrMark("スムーズスクロールを有効にしている場合は効果がありません")},
      {kOptionRowWidth, 2, 0, TrMark("オンにするとビギナー向けの難易度になります"), ""},
      {kOptionRowWidth, 2, 0, TrMark("オンにすると、フライトシムライクな操作"), TrMark("（下キーで上昇、上キーで下降）に変わります")},
      {270, 0, 0, "", ""},
      {270, 0, 0, "", ""},
  };
  TMenuItems items{};
  for (int id = 0; id < kMenuPictureCount; ++id) {
    TMenuS& m = items[size_t(id)];
    m.PicRow = id;
    m.PicWidth = kRows[id].Width;
    m.ValueKind = kRows[id].Kind;
    m.Enabled = uint8_t(kRows[id].Enabled);
    m.Help[0] = kRows[id].Help1;
    m.Help[1] = kRows[id].Help2;
  }
  // The controls row of the options page; its picture has a sheet of its own.
  TMenuS& keys = items[size_t(kMenuKeysItem)];
  keys.PicRow = kMenuKeysItem;
  keys.PicWidth = kMenuKeysWidth;
  keys.Enabled = 1;
  keys.Help[0] = TrMark("キーボードのキーとパッドのボタンの割り当てを変更します");
  // The language row and its strip, on the language sheet.
  TMenuS& lang = items[size_t(kMenuLanguageItem)];
  lang.PicRow = kMenuLanguageItem;
  lang.PicWidth = kMenuLanguageWidth;
  lang.ValueKind = kMenuLanguageKind;
  lang.Help[0] = TrMark("ゲームの文字を表示する言語を切り替えます");
  TMenuS& strip = items[size_t(kMenuLanguageStrip)];
  strip.PicRow = kMenuLanguageStrip;
  strip.PicWidth = kLanguageStripWidth;
  return items;
}

void TForm1::FillMenuItems() { MenuItems = MakeMenuItems(); }

}  // namespace orv
