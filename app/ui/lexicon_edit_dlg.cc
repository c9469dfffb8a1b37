/*
 * Edits one lexicon file as plain text. The constructor only builds the widgets; the caller must
 * then run OnInitDialog, which picks the file by kind, loads and converts it, and checks that the
 * editor hands the text back unchanged. Saving converts the editor's text back to file bytes and
 * closes the dialog only when both the conversion and the write succeed. Each failure is reported
 * through the prompter.
 */
#include "app/ui/lexicon_edit_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "app/lexicon_text.h"
#include "app/quorvex_app.h"
#include "platform/file_io.h"
#include "platform/prompter.h"

namespace quorvex {

namespace {
// Lines left in sight at the end of the text when it opens.
constexpr int kLinesInSight = 8;
}  // namespace

CLexiconEditDlg::CLexiconEditDlg(int16_t kind, CQuorvexApp& app, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_nKind(kind), app_(app), prompter_(prompter) {
  setWindowTitle(QString::fromUtf8("词库编辑"));
  hint_ = new QLabel(this);
  hint_->setObjectName("hint_1032");
  m_richEdit = new QPlainTextEdit(this);
  m_richEdit->setObjectName("text_1064");
  m_richEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* save = new QPushButton(QString::fromUtf8("保 存[&Y]"), this);
  save->setObjectName("save_1057");
  // Push buttons in a dialog are auto-default, so Enter could press one; saving and cancelling are
  // meant to need a deliberate press.
  save->setAutoDefault(false);
  auto* cancel = new QPushButton(QString::fromUtf8("取 消[&N]"), this);
  cancel->setObjectName("cancel");
  cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(hint_);
  layout->addWidget(m_richEdit);
  layout->addLayout(buttons);
  resize(520, 420);
  connect(save, &QPushButton::clicked, this, &CLexiconEditDlg::OnSave);
  connect(cancel, &QPushButton::clicked, this, &CLexiconEditDlg::reject);
}

// Meaningful only after OnInitDialog has set m_strFile.
std::string CLexiconEditDlg::FilePath() const { return app_.DataPath(m_strFile); }

bool CLexiconEditDlg::OnInitDialog() {
  // An out-of-range kind falls back to the nearest mode instead of indexing outside the table: -1
  // is taken as 0, and 9 as the last mode.
  const int kind = std::clamp<int>(m_nKind, 0, kLexiconEditModes - 1);
  const LexiconEditMode& mode = LexiconEditModes()[static_cast<size_t>(kind)];
  setWindowTitle(QString::fromUtf8(mode.caption));
  m_strFormatHint = mode.hint;
  m_strFile = mode.file;
  hint_->setText(QString::fromUtf8(m_strFormatHint.c_str()));

  const std::string path = FilePath();
  std::string bytes;
  if (FileExists(path)) {
    if (Status s = ReadFileToString(path, &bytes); !s.ok()) {
      prompter_.Message("不能读出文件 " + path + "\n" + s.message(), "", PromptButtons::kOk, PromptIcon::kError);
      return false;
    }
  }
  std::string text;
  if (Status s = LexiconTextForEditing(bytes, path, &text); !s.ok()) {
    prompter_.Message(s.message(), "", PromptButtons::kOk, PromptIcon::kWarning);
    return false;
  }
  // The explicit length keeps a zero byte from cutting the text short.
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  m_richEdit->setPlainText(shown);
  // The editor may alter characters: a no-break space, for one, comes back from toPlainText as an
  // ordinary space. Saving would then change lines the user never touched, so such a file is
  // refused.
  if (m_richEdit->toPlainText() != shown) {
    prompter_.Message("文件 " + path + " 含有编辑器不能原样保留的字符，不能在这里编辑。", "", PromptButtons::kOk,
                      PromptIcon::kWarning);
    return false;
  }
  // The last lines in sight, the caret at the start of the last line.
  QTextCursor caret(m_richEdit->document()->lastBlock());
  caret.movePosition(QTextCursor::StartOfBlock);
  m_richEdit->setTextCursor(caret);
  ScrollToEnd();
  m_richEdit->setFocus();
  return true;
}

void CLexiconEditDlg::ScrollToEnd() {
  const int lines = m_richEdit->document()->blockCount();
  // With wrapping off, the scroll bar counts one step per line: 100 lines give 92, which puts the
  // last 8 in view, while 5 lines give 0. The next call still brings the caret's line into view
  // when the editor is lower than 8 lines.
  m_richEdit->verticalScrollBar()->setValue(std::max(0, lines - kLinesInSight));
  m_richEdit->ensureCursorVisible();
}

void CLexiconEditDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The zero timer runs once control is back in the event loop, repeating the scroll OnInitDialog
  // did before the dialog was shown. With `this` as context, the call is dropped if the dialog is
  // destroyed first.
  QTimer::singleShot(0, this, &CLexiconEditDlg::ScrollToEnd);
}

void CLexiconEditDlg::OnSave() {
  const std::string path = FilePath();
  std::string bytes;
  Status s = LexiconFileFromEditor(m_richEdit->toPlainText().toStdString(), &bytes);
  // Nothing is written unless the whole text converts. Either failure ends up in `s`, so one
  // message serves both.
  if (s.ok()) s = WriteFileAtomically(path, bytes);
  if (!s.ok()) {
    prompter_.Message("不能保存文件 " + path + "\n" + s.message(), "", PromptButtons::kOk, PromptIcon::kError);
    return;
  }
  accept();
}

}  // namespace quorvex
