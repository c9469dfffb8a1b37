/*
 * Edits a copy of the application's check settings. The constructor loads the copy into `fields`
 * and ShowFields() puts it into the controls; accept() reads the controls back and writes to the
 * application only after the threshold has passed both of its checks. The check boxes are tied to
 * their settings by index alone, so the captions, the flag lists in ShowFields() and accept(), and
 * the id order have to change together.
 */
#include "app/ui/options_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdint>

#include "app/integer_field.h"
#include "app/ui/up_down_control.h"
#include "platform/prompter.h"

namespace quorvex {

namespace {
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
// Check box i has the id 1004 + i, so the eight boxes end at 1011.
constexpr int kFirstCheckId = 1004;
}  // namespace

COptionsDlg::COptionsDlg(CQuorvexApp& app, Prompter& prompter, QWidget* parent)
    : QDialog(parent), fields(OptionsFields::FromApp(app)), app_(app), prompter_(prompter) {
  setWindowTitle(U("参数设置"));
  auto* speed_box = new QGroupBox(U("校对速度/质量"), this);
  auto* speed_layout = new QVBoxLayout(speed_box);
  // The group makes the three buttons exclusive. Their position, 0 to 2, is also the value kept in
  // m_nCheckSpeed; the mode buttons work the same way with 0 and 1.
  auto* speed_group = new QButtonGroup(this);
  const char* speeds[] = {"快速校对", "一般校对", "严格校对"};
  for (int i = 0; i < 3; ++i) {
    speed_[static_cast<size_t>(i)] = new QRadioButton(U(speeds[i]), speed_box);
    speed_[static_cast<size_t>(i)]->setObjectName(QString::fromLatin1("speed_%1").arg(1035 + i));
    speed_group->addButton(speed_[static_cast<size_t>(i)], i);
    speed_layout->addWidget(speed_[static_cast<size_t>(i)]);
  }
  auto* mode_box = new QGroupBox(U("校对方式"), this);
  auto* mode_layout = new QVBoxLayout(mode_box);
  auto* mode_group = new QButtonGroup(this);
  const char* modes[] = {"边校对边提示", "连续校对"};
  for (int i = 0; i < 2; ++i) {
    mode_[static_cast<size_t>(i)] = new QRadioButton(U(modes[i]), mode_box);
    mode_[static_cast<size_t>(i)]->setObjectName(QString::fromLatin1("mode_%1").arg(1033 + i));
    mode_group->addButton(mode_[static_cast<size_t>(i)], i);
    mode_layout->addWidget(mode_[static_cast<size_t>(i)]);
  }
  const char* checks[] = {"校对用户自定义错误", "校对英文",       "校对标点",       "检查台湾问题",
                          "检查异形词/繁体字词", "检查领导人称谓", "检查领导人排序", "校对时小样同步显示"};
  auto* options_box = new QGroupBox(U("可选项"), this);
  auto* options_layout = new QVBoxLayout(options_box);
  for (int i = 0; i < 8; ++i) {
    // The first six boxes belong to the group box; the last two are children of the dialog and are
    // placed below the threshold row further down.
    QWidget* owner = i < 6 ? static_cast<QWidget*>(options_box) : this;
    checks_[static_cast<size_t>(i)] = new QCheckBox(U(checks[i]), owner);
    checks_[static_cast<size_t>(i)]->setObjectName(QString::fromLatin1("check_%1").arg(kFirstCheckId + i));
    if (i < 6) options_layout->addWidget(checks_[static_cast<size_t>(i)]);
  }
  door_ = new QLineEdit(this);
  door_->setObjectName("door_1020");
  spin_ = new UpDownControl(this);
  spin_->setObjectName("spin_1021");
  auto* door_row = new QHBoxLayout;
  door_row->addWidget(new QLabel(U("取词门槛："), this));
  door_row->addWidget(door_);
  door_row->addWidget(spin_);

  auto* left = new QVBoxLayout;
  left->addWidget(speed_box);
  left->addWidget(mode_box);
  auto* right = new QVBoxLayout;
  right->addWidget(options_box);
  right->addLayout(door_row);
  right->addWidget(checks_[6]);
  right->addWidget(checks_[7]);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(U("确 定[&Y]"), QDialogButtonBox::AcceptRole)->setObjectName("ok");
  buttons->addButton(U("放 弃[&N]"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &COptionsDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &COptionsDlg::reject);
  connect(spin_, &UpDownControl::Stepped, this, &COptionsDlg::OnDeltaposSpin);
  ShowFields();
}

QCheckBox* COptionsDlg::check_box(int id) const {
  const int i = id - kFirstCheckId;
  // Maps an id to its index: 1004 gives 0 and 1011 gives 7, while 1003 (-1) and 1012 (8) fall
  // outside and give null.
  return i >= 0 && i < static_cast<int>(checks_.size()) ? checks_[static_cast<size_t>(i)] : nullptr;
}

void COptionsDlg::ShowFields() {
  // The stored values serve directly as array indices, so the speed must be 0 to 2 and the mode 0
  // or 1 by the time this runs.
  speed_[static_cast<size_t>(fields.m_nCheckSpeed)]->setChecked(true);
  mode_[static_cast<size_t>(fields.m_nCheckMode)]->setChecked(true);
  const bool flags[] = {fields.m_bOptionUserErr, fields.m_bOptionChkEng, fields.m_bOptionChkChar,
                        fields.m_bOptionRname,   fields.m_bOptionRdm,    fields.m_bOptionLeader,
                        fields.m_bOptionLeaderSort, fields.m_bShowSampleSynch};
  // flags[i] belongs to checks_[i]; a new box needs its flag at the same position.
  for (size_t i = 0; i < checks_.size(); ++i) checks_[i]->setChecked(flags[i]);
  door_->setText(QString::number(fields.m_nCheckDoor));
}

void COptionsDlg::OnDeltaposSpin(int step) {
  // The step starts from the stored number, not from the text in the edit. With 20 stored and 55
  // typed but not yet accepted, an arrow steps from 20 and the typed text is replaced.
  fields.m_nCheckDoor = StepCheckDoor(fields.m_nCheckDoor, step);
  door_->setText(QString::number(static_cast<uint32_t>(fields.m_nCheckDoor)));
}

void COptionsDlg::accept() {
  // The controls into the fields, in their order; the threshold is taken when it is an integer.
  for (int i = 0; i < 3; ++i)
    if (speed_[static_cast<size_t>(i)]->isChecked()) fields.m_nCheckSpeed = i;
  for (int i = 0; i < 2; ++i)
    if (mode_[static_cast<size_t>(i)]->isChecked()) fields.m_nCheckMode = i;
  bool* flags[] = {&fields.m_bOptionUserErr, &fields.m_bOptionChkEng, &fields.m_bOptionChkChar,
                   &fields.m_bOptionRname,   &fields.m_bOptionRdm,    &fields.m_bOptionLeader};
  // These six are taken before the threshold is looked at, the last two boxes only after it has
  // passed. A refused OK therefore changes `fields` in part, but not the application.
  for (size_t i = 0; i < 6; ++i) *flags[i] = checks_[i]->isChecked();
  // The whole int32_t range is allowed at this step, so that the narrower limits can be tested
  // separately below with a message of their own.
  const IntegerFieldValue door = ReadIntegerField(door_->text().toStdString(), INT32_MIN, INT32_MAX);
  if (!door.ok) {
    prompter_.Message(door.message, "", PromptButtons::kOk, PromptIcon::kWarning);
    door_->setFocus();
    door_->selectAll();
    return;
  }
  // Stored before the range test, so a refused 150 stays in `fields` and is what the next arrow
  // click steps from.
  fields.m_nCheckDoor = door.value;
  if (door.value < kMinCheckDoor || door.value > kMaxCheckDoor) {
    prompter_.Message(IntegerRangeText(kMinCheckDoor, kMaxCheckDoor), "", PromptButtons::kOk, PromptIcon::kWarning);
    // The whole text is selected, so the next key typed replaces the refused value.
    door_->setFocus();
    door_->selectAll();
    return;
  }
  fields.m_bOptionLeaderSort = checks_[6]->isChecked();
  fields.m_bShowSampleSynch = checks_[7]->isChecked();
  // The settings go over together here; each earlier return has left the application as it was.
  fields.CopyToApp(app_);
  QDialog::accept();
}

}  // namespace quorvex
