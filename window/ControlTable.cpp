/*
 * Holds the window's one hundred controls as a constant table of ControlRow values. Each row gives
 * the control's number, name, class, page, geometry, tab index, texts, picture item, binding,
 * TextAlign and AutoDeactivate. Page 0 puts a control on the window itself, and any other page
 * puts it inside the tab panel. Compile-time checks require the numbers to run 1 to 100 in order
 * and every name to be distinct, which the accessors depend on. The functions below only read
 * kRows: they find rows by name, count them by class, build handler names from the binding, give a
 * row's initial parent, and return the tab panel's definition text.
 */
#include "window/ControlTable.h"

#include <algorithm>
#include <array>

namespace window {

namespace {

using enum platform::ControlClass;
using enum Binding;

// clang-format off
// number, name, class, page, left, top, width, height, tab index,
// text/caption, cue text, help tag, picture item, binding, TextAlign, AutoDeactivate
constexpr std::array<ControlRow, kControlCount> kRows{{
    {1, "ImageWell1", ImageWell, 0, 19, 11, 126, 114, 0, "", "", "主人公", "isyuto", None, 0, true},
    {2, "TextField1", TextField, 0, 185, 11, 133, 19, 1, "イシュト", "主人公", "書き込み可", "", KeyDown, 0, true},
    {3, "isyutohp", TextField, 0, 87, 151, 80, 22, 4, "30", "HP", "主人公のHP（書き込み可）", "", None, 0, true},
    {4, "Label1", Label, 0, 13, 153, 62, 22, 5, "体力値：", "", "", "", None, 1, true},
    {5, "Label2", Label, 0, 185, 42, 196, 21, 6, "「さーて、どうすっかなー。」", "", "", "", None, 0, true},
    {6, "TextField3", TextField, 0, 19, 230, 148, 18, 7, "ギルディス", "bossna", "", "", None, 0, true},
    {7, "bosshp", TextField, 0, 94, 264, 73, 22, 8, "10000", "HP", "書き込み可", "", None, 0, true},
    {8, "Label3", Label, 0, 20, 264, 62, 22, 9, "体力値：", "", "", "", None, 1, true},
    {9, "PushButton1", PushButton, 0, 20, 328, 80, 19, 10, "オートズル", "", "", "", Action, 0, true},
    {10, "TabPanel1", TabPanel, 0, 185, 140, 546, 275, 13, "", "", "タブを選んで行動します", "", None, 0, true},
    {11, "girudesu1", ImageWell, 1, 192, 186, 229, 121, 0, "", "", "ボス画像", "girudesu", None, 0, true},
    {12, "ImageWell3", ImageWell, 2, 196, 187, 126, 114, 0, "", "", "強い恋人男", "garahad", None, 0, true},
    {13, "ImageWell4", ImageWell, 3, 191, 181, 126, 114, 0, "", "", "強い恋人女", "kurea", None, 0, true},
    {14, "TextField2", TextField, 2, 191, 313, 127, 21, 1, "ガラハド", "", "書き込み可", "", None, 0, true},
    {15, "PushButton3", PushButton, 2, 334, 238, 80, 19, 2, "特訓", "", "ランダムで主人公のHPが増えます", "", Action, 0, true},
    {16, "PushButton4", PushButton, 3, 330, 238, 80, 19, 1, "対打", "", "ランダムで主人公のHPが増えます", "", Action, 0, true},
    {17, "PushButton6", PushButton, 2, 334, 269, 80, 20, 3, "VSボス", "", "一緒にボス戦にでます", "", Action, 0, true},
    {18, "Label4", Label, 2, 185, 348, 62, 22, 4, "体力値：", "", "", "", None, 1, true},
    {19, "garahadhp", TextField, 2, 248, 346, 69, 24, 5, "5000", "HP", "書き込み可", "", None, 0, true},
    {20, "PushButton7", PushButton, 3, 330, 269, 80, 20, 2, "VSボス", "", "一緒にボス戦にでます", "", Action, 0, true},
    {21, "TextField5", TextField, 3, 191, 307, 127, 21, 3, "クレア", "", "書き込み可", "", None, 0, true},
    {22, "Label5", Label, 3, 191, 346, 62, 22, 5, "体力値：", "", "", "", None, 1, true},
    {23, "garahadhp1", TextField, 3, 249, 344, 69, 24, 6, "4000", "HP", "書き込み可", "", None, 0, true},
    {24, "PushButton5", PushButton, 1, 257, 351, 80, 20, 1, "VSボス", "", "一人でボス戦に出ます", "", Action, 0, true},
    {25, "ImageWell2", ImageWell, 4, 199, 192, 126, 114, 0, "", "", "", "zarumek", None, 0, true},
    {26, "TextField6", TextField, 4, 211, 321, 127, 21, 3, "ザルメク", "", "書き込み可", "", None, 0, true},
    {27, "Label6", Label, 4, 211, 366, 62, 22, 4, "体力値：", "", "", "", None, 1, true},
    {28, "garahadhp3", TextField, 4, 269, 364, 69, 24, 5, "4000", "HP", "書き込み可", "", None, 0, true},
    {29, "PushButton8", PushButton, 4, 350, 258, 80, 19, 6, "訓練", "", "ランダムで主人公のHPが増えます", "", Action, 0, true},
    {30, "PushButton9", PushButton, 4, 350, 289, 80, 20, 7, "VSボス", "", "一緒にボス戦にでます", "", Action, 0, true},
    {31, "ImageWell5", ImageWell, 5, 199, 192, 126, 114, 0, "", "", "", "rudora", None, 0, true},
    {32, "TextField7", TextField, 5, 199, 325, 127, 21, 1, "ルドラ", "", "書き込み可", "", None, 0, true},
    {33, "Label7", Label, 5, 199, 369, 62, 22, 2, "体力値：", "", "", "", None, 1, true},
    {34, "garahadhp4", TextField, 5, 256, 360, 69, 24, 3, "3000", "HP", "書き込み可", "", None, 0, true},
    {35, "PushButton10", PushButton, 5, 346, 252, 80, 19, 4, "会話", "", "ランダムで主人公のHPが増えます", "", Action, 0, true},
    {36, "PushButton11", PushButton, 5, 346, 283, 80, 20, 5, "VSボス", "", "一緒にボス戦にでます", "", Action, 0, true},
    {37, "ImageWell6", ImageWell, 6, 202, 190, 126, 114, 0, "", "", "", "adon", None, 0, true},
    {38, "ImageWell7", ImageWell, 7, 202, 191, 126, 114, 0, "", "", "", "boinsan", None, 0, true},
    {39, "TextField8", TextField, 6, 202, 341, 127, 21, 1, "アドン", "", "書き込み可", "", None, 0, true},
    {40, "TextField9", TextField, 7, 202, 325, 127, 21, 1, "ボインさん", "", "書き込み可", "", None, 0, true},
    {41, "Label9", Label, 7, 202, 367, 62, 22, 2, "体力値：", "", "", "", None, 1, true},
    {42, "Label8", Label, 6, 202, 374, 62, 22, 2, "体力値：", "", "", "", None, 1, true},
    {43, "PushButton12", PushButton, 6, 340, 251, 80, 19, 3, "鍛える", "", "ランダムで主人公のHPが増えます", "", Action, 0, true},
    {44, "PushButton13", PushButton, 7, 341, 249, 80, 19, 3, "ナンパ", "", "ランダムで主人公のHPが増えます", "", Action, 0, true},
    {45, "PushButton14", PushButton, 6, 340, 284, 80, 20, 4, "VSボス", "", "一緒にボス戦にでます", "", Action, 0, true},
    {46, "PushButton15", PushButton, 7, 341, 280, 80, 20, 4, "VSボス", "", "一緒にボス戦にでます", "", Action, 0, true},
    {47, "garahadhp5", TextField, 6, 259, 372, 69, 24, 5, "2500", "HP", "書き込み可", "", None, 0, true},
    {48, "garahadhp6", TextField, 7, 259, 365, 69, 24, 5, "2000", "HP", "書き込み可", "", None, 0, true},
    {49, "PushButton18", PushButton, 8, 346, 289, 80, 20, 3, "VSボス", "", "一緒にボス戦にでます", "", Action, 0, true},
    {50, "ImageWell10", ImageWell, 9, 201, 191, 126, 114, 1, "", "", "", "ririsu", None, 0, true},
    {51, "PushButton20", PushButton, 9, 339, 254, 80, 19, 2, "エロエロ", "", "ランダムで主人公のHPが増えます", "", Action, 0, true},
    {52, "TextField11", TextField, 9, 201, 335, 127, 21, 3, "リリス", "", "書き込み可", "", None, 0, false},
    {53, "ImageWell9", ImageWell, 8, 201, 197, 126, 114, 4, "", "", "", "kisaku", None, 0, true},
    {54, "TextField10", TextField, 8, 201, 335, 127, 21, 5, "鬼作", "", "書き込み可", "", None, 0, true},
    {55, "Label11", Label, 8, 201, 369, 62, 22, 6, "体力値：", "", "", "", None, 1, true},
    {56, "garahadhp7", TextField, 8, 248, 367, 69, 24, 7, "20", "HP", "書き込み可/ただし意味無し", "", None, 0, true},
    {57, "Label12", Label, 9, 201, 378, 62, 22, 4, "体力値：", "", "", "", None, 1, true},
    {58, "garahadhp8", TextField, 9, 258, 378, 69, 24, 5, "200", "HP", "書き込み可/ただし意味無し", "", None, 0, true},
    {59, "PushButton19", PushButton, 9, 339, 285, 80, 20, 6, "VSボス", "", "一緒にボス戦にでます", "", Action, 0, true},
    {60, "ImageWell11", ImageWell, 10, 201, 193, 126, 114, 0, "", "", "", "kihatiroo", None, 0, true},
    {61, "ImageWell12", ImageWell, 11, 208, 192, 126, 114, 0, "", "", "", "saki", None, 0, true},
    {62, "TextField12", TextField, 10, 201, 336, 127, 21, 1, "キハチロー", "", "書き込み可", "", None, 0, true},
    {63, "TextField13", TextField, 11, 207, 318, 127, 21, 1, "サキ", "", "書き込み可", "", None, 0, true},
    {64, "Label13", Label, 10, 201, 380, 62, 22, 2, "体力値：", "", "", "", None, 1, true},
    {65, "Label14", Label, 11, 207, 364, 62, 22, 2, "体力値：", "", "", "", None, 1, true},
    {66, "garahadhp9", TextField, 10, 258, 378, 69, 24, 3, "20", "HP", "書き込み可/ただし意味無し", "", None, 0, true},
    {67, "garahadhp82", TextField, 11, 265, 362, 69, 24, 3, "30", "HP", "書き込み可/ただし意味無し", "", None, 0, true},
    {68, "PushButton21", PushButton, 10, 340, 250, 80, 19, 4, "薬草捕り", "", "ランダムで主人公のHPが増えます", "", Action, 0, true},
    {69, "PushButton22", PushButton, 11, 354, 254, 80, 19, 4, "ナンパする", "", "ランダムで主人公のHPが増えます", "", Action, 0, true},
    {70, "PushButton23", PushButton, 10, 340, 281, 80, 20, 5, "VSボス", "", "一緒にボス戦にでます", "", Action, 0, true},
    {71, "PushButton24", PushButton, 11, 354, 288, 80, 20, 5, "VSボス", "", "一緒にボス戦にでます", "", Action, 0, true},
    {72, "Label15", Label, 1, 196, 316, 189, 31, 2, "一人で来るとは馬鹿者め！", "", "ボスの台詞", "", None, 1, true},
    {73, "TextArea1", TextArea, 2, 433, 215, 280, 166, 6, "他所の世界から召還された剣術の達人。\r愛剣の氷の剣でばっさばっさと倒す。", "", "書き込み可", "", None, 0, true},
    {74, "Label16", Label, 2, 433, 184, 100, 20, 7, "プロフィール：", "", "", "", None, 0, true},
    {75, "Label17", Label, 1, 442, 186, 100, 20, 3, "プロフィール：", "", "", "", None, 0, true},
    {76, "TextArea2", TextArea, 1, 442, 215, 280, 166, 4, "真っ赤な竜且つ此の世界の魔王。\r", "", "書き込み可", "", None, 0, true},
    {77, "Label18", Label, 3, 422, 185, 100, 20, 7, "プロフィール：", "", "", "", None, 0, true},
    {78, "Label19", Label, 5, 438, 192, 100, 20, 6, "プロフィール：", "", "", "", None, 0, true},
    {79, "Label20", Label, 6, 432, 186, 100, 20, 6, "プロフィール：", "", "", "", None, 0, true},
    {80, "Label21", Label, 7, 433, 191, 100, 20, 6, "プロフィール：", "", "", "", None, 0, true},
    {81, "Label22", Label, 8, 438, 187, 100, 20, 8, "プロフィール：", "", "", "", None, 0, true},
    {82, "Label23", Label, 9, 440, 191, 100, 20, 7, "プロフィール：", "", "", "", None, 0, true},
    {83, "Label24", Label, 10, 439, 178, 100, 20, 6, "プロフィール：", "", "", "", None, 0, true},
    {84, "Label25", Label, 11, 446, 186, 100, 20, 6, "プロフィール：", "", "", "", None, 0, true},
    {85, "TextArea3", TextArea, 3, 430, 209, 280, 166, 8, "他所の世界の魔王から飛ばされた女勇者。\r八極拳の使い手。", "", "書き込み可", "", None, 0, true},
    {86, "TextArea4", TextArea, 4, 442, 224, 280, 166, 8, "帝自ら滅ぼされた国を再建しようと謀るが逆に殺され\r死の直前に此の世界に召還された武将。\r還暦過ぎた爺。", "", "書き込み可", "", None, 0, true},
    {87, "Label26", Label, 4, 442, 192, 100, 20, 9, "プロフィール：", "", "", "", None, 0, true},
    {88, "TextArea5", TextArea, 5, 438, 224, 280, 166, 7, "此の世界に居た三つ目族の生き残り。少女の様にも老婆にも見える容姿をしている。額の目の邪眼は攻撃力が高い。", "", "書き込み可", "", None, 0, true},
    {89, "TextArea6", TextArea, 6, 432, 216, 280, 166, 7, "己の筋肉美に酔いしれて常にパン一の男。\r筋肉を鍛える事を極めすぎて筋肉からビームがでる。", "", "", "", None, 0, true},
    {90, "TextArea7", TextArea, 7, 433, 229, 280, 166, 7, "繁殖の為にこの星にやって来た宇宙人。\r一見グラマラスな女性だが繁殖の為の擬態。\r乳からビームがでる。", "", "書き込み可", "", None, 0, true},
    {91, "PushButton17", PushButton, 8, 346, 258, 80, 19, 9, "手伝い", "", "ランダムで主人公のHPが増えます", "", Action, 0, true},
    {92, "TextArea8", TextArea, 8, 438, 219, 280, 166, 10, "どんな状態でもエロく写真を撮れる天才オヤジ。\rカメラマンと学校の用務員の両立をしている。", "", "書き込み可", "", None, 0, true},
    {93, "TextArea9", TextArea, 9, 451, 221, 280, 166, 8, "魔界からやって来た陰魔。\rポージングだけで仲間の能力アップが出来る。", "", "書き込み可", "", None, 0, true},
    {94, "TextArea10", TextArea, 10, 439, 210, 280, 166, 7, "天涯孤独ながら一人で薬草売りをして\r生計を立てている少年。\r喋りに方言が入っている。", "", "書き込み可", "", None, 0, true},
    {95, "TextArea11", TextArea, 11, 446, 210, 280, 166, 7, "薬屋の看板娘。\r言い寄る男にデートを餌にただ働きさせる事がある策士。たまに恐ろしい発言をする事がある。", "", "書き込み可", "", None, 0, true},
    {96, "Label27", Label, 0, 19, 200, 100, 20, 14, "ラスボスデータ", "", "", "", None, 0, true},
    {97, "Separator1", Separator, 0, 19, 187, 148, 1, 15, "", "", "", "", None, 0, true},
    {98, "Separator3", Separator, 0, 13, 304, 148, 1, 17, "", "", "", "", None, 0, true},
    {99, "Label28", Label, 0, 187, 106, 479, 19, 18, "以下から選択して行動して下さい。", "", "", "", None, 0, true},
    {100, "Separator4", Separator, 0, 184, 62, 547, 23, 19, "", "", "", "", None, 0, true},

}};
// clang-format on

constexpr std::string_view kTabDefinition = "一人で\r1\r2\r3\r4\r5\r6\r7\r8\r9\r10";

// The creation recipe and the accessors rely on these; a slip in the rows
// should stop the build rather than the window.
constexpr bool numberedInOrder() {
    // Compares row index i with number i+1, so index 0 must hold number 1 and index 99 must hold
    // number 100.
    for (std::size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].number != static_cast<int>(i) + 1)
            return false;
    // Reached only when every row matched, which lets callers find number n at index n-1.
    return true;
}
// Evaluated by the compiler, so a renumbered or reordered row fails the build.
static_assert(numberedInOrder());

// Checks every pair once, about 4,950 comparisons for 100 rows, all at compile time.
constexpr bool namesDistinct() {
    // j starts after i, so each pair is compared only once and no row is compared with itself.
    for (std::size_t i = 0; i < kRows.size(); ++i)
        for (std::size_t j = i + 1; j < kRows.size(); ++j)
            if (kRows[i].name == kRows[j].name)
                return false;
    // With no two rows sharing a name, findControl's first match is also the only match.
    return true;
}
// For example, adding a second "bosshp" row would stop the build here.
static_assert(namesDistinct());

} // namespace

// Rows on page 0 sit on the window itself and get an empty name. Rows on any other page, for
// example row 11 on page 1, name kTabPanelName instead.
std::string_view ControlRow::initialParent() const {
    // Depends only on page, so all rows from 1 to 11 give the same parent.
    return page == 0 ? std::string_view() : kTabPanelName;
}

// The span covers all kControlCount rows in number order and refers to static storage.
std::span<const ControlRow> controlTable() {
    // The span refers to the static array, not to a copy, so callers can keep it for the whole
    // program.
    return kRows;
}

// A linear search over the hundred rows, compared by exact name.
const ControlRow* findControl(std::string_view name) {
    // Case and spacing must match exactly, so "bosshp" finds row 7 but "BossHP" finds nothing.
    const auto found = std::find_if(kRows.begin(), kRows.end(),
                                    [name](const ControlRow& row) { return row.name == name; });
    // Returns nullptr when no row has the name; otherwise a pointer into kRows that stays valid
    // for the whole program.
    return found == kRows.end() ? nullptr : &*found;
}

// Builds the handler name from the row's binding by adding a fixed suffix to the control's name.
std::string handlerName(const ControlRow& row) {
    // Every Binding value has a case, so no value reaches the final return except through None.
    switch (row.binding) {
    // For example, row 9 "PushButton1" gives "PushButton1_Action".
    case Binding::Action:
        return std::string(row.name) + "_Action";
    // Row 2 "TextField1" is the only KeyDown row, and it gives "TextField1_KeyDown".
    case Binding::KeyDown:
        return std::string(row.name) + "_KeyDown";
    // Rows with no binding leave the switch and return the empty name below.
    case Binding::None:
        break;
    }
    // An empty result means the row has no handler.
    return {};
}

// Counts rows of the given class by scanning the whole table each time. For example, Separator
// gives 3 (rows 97, 98 and 100).
int controlCount(platform::ControlClass controlClass) {
    // The cast is exact because the count can never exceed kControlCount rows.
    return static_cast<int>(
        std::count_if(kRows.begin(), kRows.end(), [controlClass](const ControlRow& row) {
            // Only the class field is compared; page and number play no part.
            return row.controlClass == controlClass;
        }));
}

// Gives the tab panel's definition: eleven labels separated by carriage returns, the same number
// as the distinct nonzero pages (1 to 11) in kRows.
std::string_view tabPanelDefinition() {
    // A view of a constexpr literal, so it stays valid for the whole program.
    return kTabDefinition;
}

} // namespace window
