/*
 * Turns a command id into a 16-pixel button image. Two tables drive the lookup: one pairs ids with
 * theme icon names, the other with a character and a group colour to paint. The theme table is
 * searched first, then the drawn one, and an id that yields nothing in either gets a general
 * character. Images are built anew on each call, as nothing is cached here.
 */
#include "app/ui/command_icons.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPixmap>

#include "platform/command_ids.h"

namespace quorvex {

namespace {

struct ThemeIcon {
  int id;
  const char* name;
};
constexpr ThemeIcon kThemeIcons[] = {
    {cmd::kFileOpen, "document-open"},        {cmd::kFileSave, "document-save"},
    {cmd::kSaveAsText, "document-save-as"},   {cmd::kPrintPages, "document-print"},
    {cmd::kZoomIn, "zoom-in"},                {cmd::kZoomOut, "zoom-out"},
    {cmd::kZoomActualSize, "zoom-original"},  {cmd::kZoomFitPage, "zoom-fit-best"},
    {cmd::kFirstPage, "go-first"},            {cmd::kPrevPage, "go-previous"},
    {cmd::kNextPage, "go-next"},              {cmd::kLastPage, "go-last"},
    {cmd::kGotoPage, "go-jump"},              {cmd::kFindInPage, "edit-find"},
    {cmd::kFileProperties, "document-properties"}, {cmd::kEditCopy, "edit-copy"},
    {cmd::kEditCut, "edit-cut"},              {cmd::kEditPaste, "edit-paste"},
    {cmd::kEditDelete, "edit-delete"},        {cmd::kFindInSource, "edit-find-replace"},
    {cmd::kCyclePaneLayout, "view-dual"},     {cmd::kCloseSource, "window-close"},
    {cmd::kHelpTopics, "help-browser"},
};

// One character (UTF-8) and the colour of its group for the drawn images.
struct DrawnIcon {
  int id;
  const char* glyph;
  QRgb colour;
};
// Colours are 0xAARRGGBB; the leading ff makes them opaque.
constexpr QRgb kCheck = 0xff1f5fbf, kMark = 0xffc0392b, kTool = 0xff2e8b57, kLexicon = 0xff7d3c98, kOther = 0xff555753;
// A character alone need not identify a command: 批 stands for both kBatchCheck and kBatchFind, and
// 全 for kClearAllMarks and kSaveAll. The group colour tells such pairs apart.
constexpr DrawnIcon kDrawnIcons[] = {
    {cmd::kCheckCurrentFile, "校", kCheck},  {cmd::kBatchCheck, "批", kCheck},
    {cmd::kCheckPunctuation, "标", kCheck},  {cmd::kCheckMeasurementSymbols, "计", kCheck},
    {cmd::kCheckRepeatedSentences, "重", kCheck}, {cmd::kCheckLeaderOrder, "领", kCheck},
    {cmd::kCheckContents, "目", kCheck},     {cmd::kCheckTitles, "题", kCheck},
    {cmd::kCheckNumbering, "序", kCheck},    {cmd::kSettings, "设", kCheck},
    {cmd::kPrevMark, "上", kMark},           {cmd::kNextMark, "下", kMark},
    {cmd::kSuggestion, "议", kMark},         {cmd::kClearCurrentMark, "清", kMark},
    {cmd::kClearAllMarks, "全", kMark},      {cmd::kClearPinkMarks, "粉", kMark},
    {cmd::kClearRedMarks, "红", kMark},      {cmd::kToggleMarkColor, "切", kMark},
    {cmd::kDefineWrongWord, "错", kMark},    {cmd::kAddNewWord, "新", kMark},
    {cmd::kClearFindMarks, "查", kMark},
    {cmd::kExtractNewWords, "生", kTool},    {cmd::kBriefErrata, "勘", kTool},
    {cmd::kBatchFind, "批", kTool},          {cmd::kIdiomLookup, "成", kTool},
    {cmd::kStatistics, "统", kTool},
    {cmd::kAttachProfLib, "专", kLexicon},   {cmd::kAttachUserLib, "挂", kLexicon},
    {cmd::kEditErrorLexicon, "误", kLexicon}, {cmd::kEditSuggestionLexicon, "建", kLexicon},
    {cmd::kEditTitleLexicon, "职", kLexicon}, {cmd::kEditUserLexicon, "用", kLexicon},
    {cmd::kSaveAll, "全", kOther},           {cmd::kMoveTool, "移", kOther},
    {cmd::kToggleReportPane, "报", kOther},  {cmd::kZoomFitWidth, "宽", kOther},
    {cmd::kNextLocation, "定", kOther},      {cmd::kOpenOtherSource, "开", kOther},
};

// The theme's 16-pixel image of `name`, or a null icon.
QIcon ThemeFile(const char* name) {
  // Searched in this order; the first folder that holds the file wins. For "document-open" the
  // first try is actions/document-open-symbolic.symbolic.png.
  static const char* const kFolders[] = {"actions", "ui", "legacy", "mimetypes", "places", "status"};
  for (const char* folder : kFolders) {
    const QString path = QString::fromLatin1("/usr/share/icons/Adwaita/16x16/%1/%2-symbolic.symbolic.png")
                             .arg(QString::fromLatin1(folder), QString::fromLatin1(name));
    if (QFile::exists(path)) return QIcon(path);
  }
  // Without such a file, Qt's current icon theme is asked; an unknown name there gives the null
  // icon that CommandIcon tests for.
  QIcon themed = QIcon::fromTheme(QString::fromLatin1(name));
  return themed;
}

QIcon Drawn(const char* glyph, QRgb colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(colour));
  // The half-pixel inset keeps the antialiased edge inside the pixmap: the square runs from 0.5 to
  // 15.5 of 16.
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  QFont font(QString::fromUtf8("Noto Sans CJK SC"));
  // A size in pixels, not points, so the character fits the 16-pixel square whatever the screen's
  // resolution.
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromUtf8(glyph));
  return QIcon(pixmap);
}

}  // namespace

QIcon CommandIcon(int id) {
  for (const ThemeIcon& t : kThemeIcons) {
    if (t.id != id) continue;
    QIcon icon = ThemeFile(t.name);
    // A null icon does not end the search. No command is named in both tables, so a theme command
    // without an image falls through to the 令 below.
    if (!icon.isNull()) return icon;
  }
  for (const DrawnIcon& d : kDrawnIcons)
    if (d.id == id) return Drawn(d.glyph, d.colour);
  return Drawn("令", kOther);
}

}  // namespace quorvex
