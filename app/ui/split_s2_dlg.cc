/*
 * Keeps the dialog's public fields and its controls in step. ShowFields writes the fields out, the
 * signals and Spin adjust them while the user works, and accept reads the controls back and checks
 * them. Because setting the page list's text fires the same signal as typing, code that writes the
 * controls raises showing_ for that time.
 */
#include "app/ui/split_s2_dlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/integer_field.h"
#include "app/ui/up_down_control.h"
#include "document/frame_title.h"
#include "page/page_split.h"
#include "platform/prompter.h"

namespace quorvex {

namespace {
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
// QLineEdit counts UTF-16 units, so the UTF-8 text in m_strPages can take more bytes than this.
constexpr int kPageListChars = 1024;
}  // namespace

CSplitS2Dlg::CSplitS2Dlg(int total_pages, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_nTotalPages(total_pages), prompter_(prompter) {
  setWindowTitle(U("S2文件拆分"));
  even_ = new QRadioButton(U("平均拆分成"), this);
  even_->setObjectName("even_1033");
  manual_ = new QRadioButton(U("手工拆分"), this);
  manual_->setObjectName("manual_1034");
  auto* group = new QButtonGroup(this);
  // The button ids are the values of m_nMode.
  group->addButton(even_, 0);
  group->addButton(manual_, 1);
  parts_ = new QLineEdit(this);
  parts_->setObjectName("parts_1082");
  spin_ = new UpDownControl(this);
  spin_->setObjectName("spin_1011");
  pages_ = new QLineEdit(this);
  pages_->setObjectName("pages_1081");
  pages_->setMaxLength(kPageListChars);

  auto* grid = new QGridLayout;
  grid->addWidget(even_, 0, 0);
  grid->addWidget(parts_, 0, 1);
  grid->addWidget(spin_, 0, 2);
  grid->addWidget(new QLabel(U("个文件"), this), 0, 3);
  grid->addWidget(manual_, 1, 0);
  grid->addWidget(new QLabel(U("请输入分割页码，以‘，’间隔："), this), 2, 0, 1, 4);
  grid->addWidget(pages_, 3, 0, 1, 4);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  for (const char* line : {"说明：分割页前后分别拆分成不同的文件。", "例如：输入“100，200”，则将按",
                           "“1-100，101-200，201-尾页”的页", "码范围把当前文件拆分为三个文件。"})
    layout->addWidget(new QLabel(U(line), this));
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(U("确定"), QDialogButtonBox::AcceptRole)->setObjectName("ok");
  buttons->addButton(U("取消"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CSplitS2Dlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CSplitS2Dlg::reject);
  connect(spin_, &UpDownControl::Stepped, this, &CSplitS2Dlg::Spin);
  // idClicked comes from clicks, not from setChecked, so code that checks a button must set
  // m_nMode itself.
  connect(group, &QButtonGroup::idClicked, this, [this](int id) { m_nMode = id; });
  // Any change of the page list selects manual mode.
  connect(pages_, &QLineEdit::textChanged, this, [this] {
    // Without this guard, showing a stored list such as "100" in even mode would set m_nMode to 1,
    // and ShowFields would then check the manual button.
    if (showing_) return;
    m_nMode = 1;
    manual_->setChecked(true);
  });
  // Shows the defaults; a caller that changes the public fields afterwards must call ShowFields
  // again.
  ShowFields();
}

void CSplitS2Dlg::ShowFields() {
  showing_ = true;
  parts_->setText(QString::number(m_nParts));
  pages_->setText(QString::fromUtf8(m_strPages.c_str()));
  (m_nMode == 1 ? manual_ : even_)->setChecked(true);
  showing_ = false;
}

// Only the sign of `step` counts: 5 moves the count by one, just as 1 does.
void CSplitS2Dlg::Spin(int step) {
  m_nParts = SpinPartCount(m_nParts, step > 0 ? +1 : -1);
  showing_ = true;
  parts_->setText(QString::number(m_nParts));
  m_nMode = 0;
  even_->setChecked(true);
  showing_ = false;
}

void CSplitS2Dlg::accept() {
  // The fields from the controls: the part count must be an integer of 2 .. 100 in either mode.
  const IntegerFieldValue parts = ReadIntegerField(parts_->text().toStdString(), kMinSplitParts, kMaxSplitParts);
  // A bad part count returns before any field is changed, and the text is selected for retyping.
  if (!parts.ok) {
    prompter_.Message(parts.message, "", PromptButtons::kOk, PromptIcon::kWarning);
    parts_->setFocus();
    parts_->selectAll();
    return;
  }
  m_nParts = parts.value;
  m_nMode = manual_->isChecked() ? 1 : 0;
  m_strPages = pages_->text().toStdString();
  const SplitCheck check = ValidateSplit(static_cast<SplitMode>(m_nMode), m_nParts, m_nTotalPages, m_strPages);
  // The fields already hold the new entries when this check fails, although the dialog stays open.
  if (check != SplitCheck::kOk) {
    prompter_.Message(std::string(SplitCheckText(check)), kProductCaption, PromptButtons::kOk, PromptIcon::kWarning);
    return;
  }
  // The only way to an accepted result, reached once both checks have passed.
  QDialog::accept();
}

}  // namespace quorvex
