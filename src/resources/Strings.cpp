// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/Strings.h"

#include <QStringList>
#include <QTranslator>

#include <algorithm>
#include <iterator>
#include <memory>

// The compiled translations (built from translations/*.ts, see src/CMakeLists.txt).
extern const unsigned char ruzadi_qm_en[];
// The arrays are declared without a bound, so sizeof cannot measure them and each needs a separate
// size variable. All four names stand outside namespace ruzadi because they must match global
// definitions at link time.
extern const unsigned int ruzadi_qm_en_size;
extern const unsigned char ruzadi_qm_zh_CN[];
extern const unsigned int ruzadi_qm_zh_CN_size;

namespace ruzadi {
namespace {

// A plain aggregate of a number and a pointer to a literal, so that the whole table can be a
// compile-time constant and be checked by the static_assert below. The literals live as long as
// the program, and so does a pointer that find() returns.
struct Entry {
    int id;
    // Str() decodes this with fromUtf8, so the literals must reach the program as UTF-8.
    const char *text; // UTF-8
};

// Sorted by number. Trailing blanks, inner quotes and the wording of each text are the
// program's own and must stay exactly as they are.
constexpr Entry kTable[] = {
    {101, "已經在執行中"},
    {102, "檔案名稱"},
    {103, "目錄路徑"},
    {104, "大小"},
    {105, "修改日期"},
    {106, "搜尋到之檔案清單"},
    {108, "不核取為刪除不先移到垃圾桶直接永久刪除"},
    {109, "刪除時先移到垃圾桶"},
    {110, "核取為刪除時先移到垃圾桶，後悔時可以復原至原位"},
    {111, "搜尋指定磁碟機"},
    {112, "搜尋指定資料夾"},
    {113, "刪除檔案"},
    {114, "停止搜尋或刪除"},
    {115, "切換顯示"},
    {116, "設定顏色"},
    {117, "使用說明"},
    {118, "關於 Ruzadi"},
    {119, "選擇磁碟機"},
    {120, "選擇檔案類型"},
    {121, "自訂檔案類型"},
    {122, "請輸入有效之檔案類型"},
    {123, "加入"},
    {124, "加入自訂檔案類型到清單中"},
    {125, "刪除"},
    {126, "從清單中移除自訂檔案類型"},
    {127, "刪除資料夾內所有檔案"},
    {128, "搜尋 IE Cache"},
    {129, "內所有檔案列出"},
    {130, "加入資料夾"},
    {131, "加入資料夾到清單中"},
    {132, "刪除資料夾"},
    {133, "從清單中移除資料夾"},
    {134, "不刪除之檔案名稱"},
    {135, "只在系統Temp內刪除"},
    {136, "所有目錄內都不刪除"},
    {137, "搜尋本地硬碟時只刪除C:\\Windows\\Temp系統目錄內之同名檔案，其他目錄內的不刪除"},
    {138, "搜尋本地硬碟時所有目錄包括C:\\Windows\\Temp系統目錄內之同名檔案都不刪除"},
    {139, "請輸入檔名(不含路徑)，如~$MyFile.Doc"},
    {140, "自訂不刪除之檔案名稱的清單"},
    {141, "加入不刪除之檔案名稱到清單中"},
    {142, "從清單中移除不刪除之檔案名稱"},
    {143, "列出清單不直接刪除"},
    {144, "搜尋完畢列出檔案清單但不刪除檔案"},
    {145, "不列出清單直接刪除"},
    {146, "搜尋到條件符合之檔案就將檔案移到垃圾桶或直接刪除"},
    {147, "清除"},
    {148, "將垃圾桶內之所有檔案永遠刪除"},
    {149, "開啟垃圾桶資料夾檢視其內容"},
    {150, "詳細格式"},
    {151, "清單格式"},
    {152, "按檔名排序"},
    {153, "按路徑排序"},
    {154, "按大小排序"},
    {155, "按日期排序"},
    {156, "A-Z排序"},
    {157, "Z-A排序"},
    {158, "開啟此檔案"},
    {159, "檔案之屬性"},
    {160, "移除選項"},
    {161, "從清單移除"},
    {162, "開啟資料夾"},
    {163, "開啟磁碟機"},
    {181, "不核取為刪除不先移到垃圾桶直接永久刪除"},
    {183, "核取為刪除時先移到垃圾桶，後悔時可以復原至原位"},
    {184, "Internet網址"},
    {185, "IE Cache 搜尋結果："},
    {186, "個檔案 "},
    {187, "總共大小: "},
    {188, "IE Cache 搜尋完畢"},
    {189, "請指定資料夾"},
    {190, "不可使用 \"\"*.*\"\" (所有檔案類型)"},
    {191, "檔案清單中已經有這種類型之檔案"},
    {192, "清單中已經有"},
    {193, "永遠刪除垃圾桶內之檔案？"},
    {194, "垃圾桶所有檔案都已經成功移除"},
    {195, " 個檔案無法移除移除"},
    {196, "垃圾桶是空的"},
    {197, "作業系統不知該用那種程式開啟該檔案"},
    {198, "IE Cache 檔案清單"},
    {199, "檔案清單"},
    {200, "檔案清單最大化"},
    {201, "一般顯示"},
    {202, "搜尋結果："},
    {203, "請在清單內無任何內容時設定背景色。"},
    {204, "是否現在清除清單內容(不刪除檔案)？"},
    {205, "磁碟機 "},
    {206, " 軟式(抽取式)磁碟機"},
    {207, " 總空間"},
    {208, " 已使用空間"},
    {209, " 可用空間"},
    {210, "應用程式執行時所產生暫時檔案"},
    {211, "Microsoft應用程式安裝時所產生之檔案"},
    {212, "被修改過且已經存檔的備份檔案"},
    {213, "Windows為加速讀取說明檔所建立之檔案"},
    {214, "紀錄Windows搜尋檔案或是資料夾視窗之檔案"},
    {215, "MS DOS檢查病毒所用之檔案"},
    {216, "發現遺失Cluster所產生之檔案"},
    {217, "Outlook加速讀取新聞組群所產生之暫時檔\""},
    {218, "Windows 95/98 啟動、偵測到新週邊設備或有錯誤時所產生之檔案"},
    {219, "自行加入之檔案類型"},
    {220, "存放各應用程式執行時所產生之暫時檔的資料夾"},
    {221, "存放最近開啟過之檔案捷徑的資料夾"},
    {222, "存放拜訪過的網站在您的電腦中留下之Cookie檔案的資料夾"},
    {223, "列出清單不自動刪除"},
    {224, "搜尋完畢列出檔案清單但不刪除檔案"},
    {225, "不列出清單直接刪除"},
    {226, "不先列出檔案清單，直接將檔案移到垃圾桶或直接刪除"},
    {227, "沒有本地磁碟機無法搜尋和清除檔案"},
    {228, "您必須至少選擇一個本地磁碟機才能搜尋和清除檔案"},
    {229, "您必須至少指定一個檔案類型才能執行搜尋和清除"},
    {230, "請先關閉其他程式以免移除到該程式之暫時檔案"},
    {231, "執行搜尋檔案作業？"},
    {232, "搜尋磁碟機"},
    {233, "搜尋磁碟機結果： "},
    {234, "磁碟機搜尋檔案完畢"},
    {235, "磁碟機刪除檔案"},
    {236, "磁碟機刪除檔案完畢"},
    {237, "您必須至少指定一個資料夾才能搜尋和清除檔案"},
    {238, "指定資料夾"},
    {239, "搜尋指定資料夾"},
    {240, "搜尋指定資料夾結果： "},
    {241, "指定資料夾搜尋檔案完畢"},
    {242, "指定資料夾刪除檔案"},
    {243, "指定資料夾刪除檔案完畢"},
    {244, "Cache檔案刪除後無法復原！是否包括 Coolie 檔案？"},
    {245, "IE Cache 刪除中： 剩餘 "},
    {246, "刪除動作已經取消"},
    {247, "IE Cache中所有檔案都已經成功移除"},
    {248, "IE Cache 刪除結果："},
    {249, " 個檔案沒有被刪除 "},
    {250, "IE Cache 有"},
    {251, "確定移到垃圾桶？"},
    {252, "(無序號)"},
    {253, "只能刪除自行加入之資料夾"},
    {254, "只有自行加入之檔案類型才可移除"},
    {255, "垃圾桶內共有 "},
    {256, "空垃圾桶"},
    {257, "只適用於本地硬碟"},
    {258, "請選擇根目錄以外之資料夾"},
    {259, "清單中已經有該資料夾"},
    {260, "請直接使用垃圾桶圖示旁的[清除]按鈕"},
    {262, "請直接按[搜尋 IE Cache]按鈕"},
    {263, "不能選擇系統資料夾"},
    {264, "不能選擇這個系統之特殊資料夾"},
    {265, "請由IE之[工具]\\[Internet選項]\\[一般]\\[清除紀錄]刪除"},
    {266, "建議按[否]不選取"},
    {267, "此資料夾為唯讀屬性，"},
    {268, "此資料夾為隱藏屬性，"},
    {269, "此資料夾為唯讀和隱藏屬性，"},
    {270, "此資料夾為系統屬性，"},
    {271, "此資料夾為唯讀和系統屬性，"},
    {272, "此資料夾為隱藏和系統屬性，"},
    {273, "此資料夾為唯讀隱藏和系統屬性，"},
    {274, "刪除中： 剩餘 "},
    {275, "刪除結果："},
    {276, " 個檔案無法刪除 "},
    {277, "該檔案可能正在使用中"},
    {278, "清單中所有檔案都已經成功移除"},
    {282, "結束"},
    {283, "檢視"},
    {284, "指定資料夾內有子資料夾，是否刪除？"},
    {285, "是否選取？"},
    {300, "顏色色盤"},
    {301, "請用拖曳方式將自訂顏色拖至清單或標題放下即可設定顏色"},
    {302, "預設值顏色"},
    {303, "請用拖曳方式將預設值顏色拖至清單或標題放下即可恢復預設顏色"},
    {304, "背景色"},
    {305, "請用拖曳方式將顏色拖至清單放下即可改變清單之背景色"},
    {306, "前景色"},
    {307, "請用拖曳方式將顏色拖至清單或標題放下即可改變之字體顏色(前景色)"},
    {308, "離開"},
    {309, "關閉"},
    {310, "文字方塊之背景色"},
    {311, "視窗按鈕之背景色"},
    {312, "文字之顏色"},
    {313, "拖曳至目的地放下即可改變顏色"},
    {314, "紅色(R)"},
    {315, "綠色(G)"},
    {316, "藍色(B)"},
    {354, "關於 Ruzadi"},
    {361, "確定"},
    {380, "搜尋 "},
    {383, "確定永久刪除？"},
    {384, "執行邊搜尋和邊刪除作業？"},
    {385, "Cache檔案刪除後無法復原！確定執行邊搜尋和邊刪除作業？"},
    {901, "存取錯誤，請檢查儲存裝置是否備妥"},
    {902, "找不到檔案"},
    {903, "不正確的檔案模式，無法以此種方式開啟檔案"},
    {904, "檔案已經開啟"},
    {905, "週邊設備 I/O或本機內部硬碟錯誤"},
    {906, "檔案已存在"},
    {907, "磁碟儲存空間已滿"},
    {908, "指定的檔案不具有'標準檔案結尾符號'，或無法讀取超出檔案結尾的內容"},
    {909, "週邊設備無法使用"},
    {910, "沒有使用權限或有防寫保護無法寫入檔案"},
    {911, "磁碟尚未就緒"},
    {912, "路徑/檔案存取錯誤"},
    {913, "指定的路徑不存在"},
    {914, "無法刪除檔案"},
    {915, "無法辨識之存取錯誤"},
    {916, "檔案或存取裝置錯誤"},
    // Texts of this program's own, numbered after the table it grew from.
    {917, "下列資料夾已完整複製到垃圾桶，但原處的內容只刪除了一部分，其餘仍留在原處："},
    {918, "  垃圾桶中的副本："},
    {919, "用法：ruzadi [選項]\n"
          "\n"
          "搜尋並刪除本機磁碟上的垃圾檔案。不加選項時開啟主視窗；加上 --list 或 --clean\n"
          "時不開視窗，依照 KVConfig.ini 中勾選的項目執行（命令列從不寫入設定檔）。\n"
          "\n"
          "選項：\n"
          "  --list           列出勾選的磁碟機中符合勾選檔案類型的檔案\n"
          "  --clean          刪除 --list 會列出的檔案（須加 --yes）\n"
          "  --folders        改為勾選的資料夾中的檔案\n"
          "  --browser-cache  改為瀏覽器的快取與 Cookie\n"
          "  --recycle-bin    改為垃圾桶中的項目（原本的路徑、刪除時間、大小）；--clean --yes 清空每個垃圾桶\n"
          "  --json           每列輸出一個 JSON 物件（路徑中不是 UTF-8 的位元組以 \\udcXX 表示）\n"
          "  -0, --null       每列以 NUL 位元組結尾，不換行（如 find -print0），給程式讀取\n"
          "  --config 檔案    讀取另一個 KVConfig.ini\n"
          "  --trash          刪除到垃圾桶；--no-trash 永久刪除（預設依設定檔）\n"
          "  --yes            確認刪除（--browser-cache 時連同 Cookie）；沒有這個選項時只列出、不刪除\n"
          "  --subfolders     --folders 時一併刪除資料夾中的子資料夾\n"
          "  -h, --help       顯示這段說明後結束\n"
          "  --version        顯示版本後結束\n"
          "\n"
          "每列輸出：大小（位元組）、修改時間（ISO 8601）、列出原因、路徑，以 Tab 分隔；總計寫到標準錯誤。\n"
          "--recycle-bin 的每列：時間一欄是刪除的時間，路徑是項目原本的位置（JSON 另有 trashed：它在垃圾桶中的位置）。\n"
          "每個檔案只有一列；符合多種檔案類型時，列出原因以「；」連接，總計也只算一次。\n"
          "一般的每列一行是給人看的：檔名中可以有換行，會把一列拆成兩行。給程式讀取請用 -0 或 --json。\n"
          "結束狀態：0 全部完成；1 有檔案無法刪除或被中斷；2 用法錯誤；3 因為沒有 --yes 而沒有刪除。\n"
          "Qt 的視窗選項（例如 -platform、-style）照常可用。\n"},
    {920, "無法辨識的選項「%1」"},
    {921, "多餘的參數「%1」"},
    {922, "選項「%1」需要一個值"},
    {923, "請執行「ruzadi --help」查看用法。"},
    {924, "有些瀏覽器的資料無法讀取（瀏覽器可能正在執行），其中的項目可能沒有被刪除"},
    {925, "選項「%1」和「%2」不能同時使用"},
    {926, "選項「%1」只能和 --list 或 --clean 一起使用"},
    {927, "沒有刪除任何檔案：請加上 --yes 確認刪除"},
    {928, "列出 %1 個檔案，共 %2 位元組"},
    {929, "已刪除 %1 個檔案，%2 個檔案無法刪除"},
    {930, "作業已經中斷"},
    {931, "無法載入視窗模組："},
    {940, "文字編輯器存檔時留下的上一版備份檔（檔名結尾加上 ~）"},
    {941, "Vim 編輯檔案時建立的交換檔；仍在編輯中的交換檔正被使用，不會被刪除"},
    {942, "Vim 的第二個交換檔（同一檔案已有 .swp 交換檔時建立）"},
    {943, "Kate 編輯器編輯檔案時建立的交換檔；仍在編輯中的不會被刪除"},
    {944, "合併或修補（patch、git）時保留的原始檔案"},
    {945, "修補（patch）無法套用時留下的被拒絕片段"},
    {946, "未下載完成的檔案（Firefox 等下載程式）；仍在下載中的不會被刪除"},
    {947, "Chrome 與 Chromium 未下載完成的檔案；仍在下載中的不會被刪除"},
    {948, "Windows 在資料夾中建立的縮圖快取檔"},
    {949, "macOS 在資料夾中留下的資料夾顯示設定檔"},
    {950, "列出原因：符合內建檔案類型 %1"},
    {951, "列出原因：符合自行加入之檔案類型 %1"},
    {952, "列出原因：清除資料夾 %1 內所有檔案"},
    {953, "列出原因：%1 瀏覽器的快取（設定檔 %2）"},
    {954, "列出原因：%1 瀏覽器的 Cookie（設定檔 %2）"},
    {955, "匯出清單 (CSV)..."},
    {956, "匯出檔案清單"},
    {957, "CSV 檔案 (*.csv)"},
    {958, "Ruzadi清單.csv"},
    {959, "大小(位元組)"},
    {960, "列出原因"},
    {961, "Ruzadi 檔案清單，UTF-8 編碼。名稱與路徑中不是 UTF-8 的位元組寫成 \\xHH（HH 為兩位十六進位數字），反斜線本身寫成 \\\\；其他字元照原樣寫出。名稱以 =、+、-、@、Tab、CR 或 ' 開頭時，前面再加上一個 '（以免試算表把名稱當成公式執行），讀回時去掉名稱開頭的一個 '；目錄路徑一律以 / 開頭，不加 '。"},
    {962, "無法寫入匯出檔案："},
    {963, "清單已匯出至："},
    {964, "程式異常終止時留下的記憶體傾印檔（core dump），名稱正好是 core"},
    {970, "無法讀取設定檔（沒有讀取權限或讀取時發生錯誤）"},
    {971, "不是設定檔：設定檔必須是 UTF-8 編碼、含有 [區段] 的 INI 文字檔"},
    {972, "是資料夾，不是設定檔"},
    {973, "設定檔「%1」無法讀取：%2\n\n這次以預設的選項執行；關閉程式時不會寫入這個檔案，以免蓋掉其中的設定。"},
    {974, "%1 個資料夾無法讀取，其中的檔案沒有列出"},
    {980, "列出原因：%1 瀏覽器的「%3」快取（設定檔 %2）"},
    {981, "列出原因：垃圾桶中的項目（時間為刪除的時間）"},
    {982, "%1 正在執行：它的快取檔案與 Cookie 都沒有刪除，請關閉瀏覽器後再刪除一次"},
    // Between the reasons of a command-line row that several patterns or folders list.
    {1000, "；"},
    // Names a screen reader gives the About dialog's pictures and its rights line.
    {1001, "Ruzadi 標誌"},
    {1002, "開啟首頁 %1"},
    {1003, "寄電子郵件給 %1"},
    {1004, "著作權所有：Ruzadi 開發者。本程式依 GNU GPL 第 3 版或更新版本授權。"},
    // Between the names of the browsers that text 982 says are running.
    {1010, "、"},
    // Before text 246 on the status line when a deletion of the browser cache is stopped.
    {1011, "IE Cache "},
};

// Looked up by binary search: the numbers must rise strictly, which the build checks.
constexpr bool risesStrictly()
{
    // Starts at 1 because each entry is compared with the one before it. Equal numbers fail as
    // well as falling ones: with a number entered twice, the search would only ever reach the
    // first of the two.
    for (size_t i = 1; i < std::size(kTable); ++i)
        if (kTable[i - 1].id >= kTable[i].id) return false;
    return true;
}
// A new text has to be inserted at its place in the order, not merely appended, or the build stops
// here. Without the check a misplaced number could be missed by the binary search, and Str() would
// give empty text for it.
static_assert(risesStrictly(), "the string table must be in rising order of its numbers, each number once");

// Gives the entry with exactly this number, or null when the table has a gap there. The pointer
// leads into the constant table and is not to be freed.
const Entry *find(int id)
{
    // Finds the first entry whose number is not below id. For 107, which the table skips, that is
    // the entry 108.
    auto it = std::lower_bound(std::begin(kTable), std::end(kTable), id,
                               [](const Entry &e, int n) { return e.id < n; });
    // The end test must come first, since a number above 1011 leaves nothing to dereference. The
    // comparison of numbers then rejects a neighbour: 108 is not 107, so the answer is null.
    return (it != std::end(kTable) && it->id == id) ? it : nullptr;
}

// The translation in use (none: the original) and its language.
struct InUse {
    // Null means that Str() reads the table directly. It owns the translator, so resetting it ends
    // the use of that translation.
    std::unique_ptr<QTranslator> translator;
    // Empty while the original is in use. UseLanguage() keeps it in step with the translator: it
    // is non-empty only when a translator is loaded.
    QString language;
};
// The one place that holds the language state, shared by Str(), UseLanguage() and LanguageInUse().
// No lock guards it, which is why the language has to be settled before other threads read texts.
InUse &inUse()
{
    // Built at the first call, so a text can be asked for even while other static objects are
    // still being initialised.
    static InUse u;
    return u;
}

// A locale or LANGUAGE entry ("en_GB.UTF-8", "zh_TW@euro", "zh_Hans_CN") as a language
// this program has: "en", "zh_CN", "" for the original, or null text for none.
QString translationFor(QString entry)
{
    // Cuts the modifier and then the character set, leaving language and region: "en_GB.UTF-8"
    // becomes "en_GB" and "zh_TW@euro" becomes "zh_TW".
    entry = entry.section(u'@', 0, 0).section(u'.', 0, 0);
    const QString lang = entry.section(u'_', 0, 0).toLower();
    // Everything after the first underscore, so that a script and a region stay together:
    // "zh_Hans_CN" leaves "Hans_CN", while a bare "zh" leaves empty text.
    const QString rest = entry.section(u'_', 1);
    // The region plays no part for English: en_GB and en_US both get the same translation. The
    // names returned here must be spelled exactly as UseLanguage() compares them.
    if (lang == QLatin1String("en")) return QStringLiteral("en");
    // Null text tells the caller to try its next entry, as for "de_DE".
    if (lang != QLatin1String("zh")) return QString();
    // The script is tested as a prefix because a region may follow it, whereas CN and SG must be
    // the whole rest.
    if (rest.startsWith(QLatin1String("Hans"), Qt::CaseInsensitive) || rest.compare(QLatin1String("CN"), Qt::CaseInsensitive) == 0
        || rest.compare(QLatin1String("SG"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("zh_CN");
    return QStringLiteral(""); // zh_TW, zh_HK, zh_MO, zh_Hant, zh: the original
}

} // namespace

// The table decides whether a number exists, and the translation only replaces the wording. A
// number that the table lacks therefore gives null text in every language.
QString Str(int id)
{
    const Entry *e = find(id);
    if (!e) return QString();
    // Borrowed for the length of the call; the translator stays owned by the shared state.
    if (const QTranslator *t = inUse().translator.get()) {
        // Number 113 gives the key "ruzadi-113". The prefix must agree with the message ids in the
        // translation files, or every lookup fails and the original shows through.
        const QByteArray key = "ruzadi-" + QByteArray::number(id);
        // The context is null because messages identified by an id carry none. The named key keeps
        // its bytes alive during the call.
        const QString translated = t->translate(nullptr, key.constData());
        // An empty result means that the translation has no finished text for this number, so
        // control falls through to the table.
        if (!translated.isEmpty()) return translated;
    }
    return QString::fromUtf8(e->text);
}

// Works on its arguments alone and reads no environment, so that any combination of values can be
// tried. With language "de:en_GB" and lang "de_DE.UTF-8", the entries tried are de, en_GB and
// de_DE.UTF-8; the first has no translation, and the second gives "en".
QString LanguageFromEnvironment(const QString &language, const QString &lcAll, const QString &lcMessages,
                                const QString &lang)
{
    // A variable that is set but empty counts as unset and lets the next one decide.
    const QString locale = !lcAll.isEmpty() ? lcAll : !lcMessages.isEmpty() ? lcMessages : lang;
    // Comes before LANGUAGE is looked at, so a C locale yields the original even when LANGUAGE
    // lists "en". The prefix "C." covers forms such as "C.UTF-8".
    if (locale.isEmpty() || locale == QLatin1String("C") || locale.startsWith(QLatin1String("C."))
        || locale == QLatin1String("POSIX"))
        return QString();
    // Skipping empty parts keeps a doubled or trailing colon from adding a blank entry.
    QStringList tried = language.split(u':', Qt::SkipEmptyParts);
    // The locale goes last, so it counts only when no entry of LANGUAGE has a translation.
    tried << locale;
    for (const QString &entry : tried) {
        const QString found = translationFor(entry);
        // Tests for null and not for empty, because the original is an empty but non-null answer.
        // In "zh_TW:en" the first entry must end the search instead of letting English win.
        if (!found.isNull()) return found;
    }
    // UseLanguage() treats this null text like the empty one and accepts it as the original.
    return QString();
}

QString LanguageFromEnvironment()
{
    // An unset variable arrives as null text, which the other overload handles like an empty one.
    return LanguageFromEnvironment(qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"),
                                   qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"));
}

// Drops the current translation first and installs the new one only after it has loaded, so each
// early return leaves the original in use. Names are compared exactly, in the spelling that
// translationFor() returns.
bool UseLanguage(const QString &language)
{
    InUse &u = inUse();
    u.translator.reset();
    u.language.clear();
    const unsigned char *data = nullptr;
    unsigned int size = 0;
    if (language == QLatin1String("en")) {
        data = ruzadi_qm_en;
        size = ruzadi_qm_en_size;
    } else if (language == QLatin1String("zh_CN")) {
        data = ruzadi_qm_zh_CN;
        size = ruzadi_qm_zh_CN_size;
    } else {
        // Empty text asks for the original, which the resets above have already restored, so that
        // is a success. A name such as "de" also leaves the original in use but reports false.
        return language.isEmpty();
    }
    // Held locally until it has loaded; on failure it is destroyed here and the shared state never
    // sees it. QTranslator does not copy the data given to load(), so the bytes must outlive it.
    auto t = std::make_unique<QTranslator>();
    // The data stays: it is part of the program.
    if (!t->load(data, int(size))) return false;
    u.translator = std::move(t);
    // Set only after a successful load, so LanguageInUse() does not name a language whose texts
    // could not be loaded.
    u.language = language;
    return true;
}

QString LanguageInUse() { return inUse().language; }

// Asks the table, not the translation, so the answer is the same in every language. It is false
// for the gaps in the numbering too, such as 107.
bool HasStr(int id) { return find(id) != nullptr; }

} // namespace ruzadi
