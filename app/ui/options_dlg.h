// COptionsDlg: "参数设置", the check settings of the application object (app/options_fields.h):
// strictness and check mode, the optional checks, the new-word threshold (1 to 100, with an
// up-down control) and the synchronous display of the source text. OK takes the controls and,
// when the threshold passes its check, copies them to the application; Cancel copies nothing.
#pragma once

#include <QDialog>

#include <array>

#include "app/options_fields.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace quorvex {

class CQuorvexApp;
class Prompter;
class UpDownControl;

class COptionsDlg : public QDialog {
  Q_OBJECT

 public:
  // The fields from `app`'s settings. `app` and `prompter` outlive the dialog.
  COptionsDlg(CQuorvexApp& app, Prompter& prompter, QWidget* parent = nullptr);

  OptionsFields fields;

  QRadioButton* speed_button(int i) const { return speed_[static_cast<size_t>(i)]; }  // 1035 .. 1037
  QRadioButton* mode_button(int i) const { return mode_[static_cast<size_t>(i)]; }    // 1033, 1034
  // 1004 .. 1011 in id order: user errors, English, punctuation, wording, variants, leaders'
  // titles, leader order, synchronous display.
  QCheckBox* check_box(int id) const;
  QLineEdit* threshold_edit() const { return door_; }  // 1020
  UpDownControl* spin() const { return spin_; }        // 1021

  // The up-down control: +1 the up arrow, -1 the down arrow; steps the threshold field and
  // shows it.
  void OnDeltaposSpin(int step);
  void accept() override;

 private:
  void ShowFields();

  CQuorvexApp& app_;
  Prompter& prompter_;
  std::array<QRadioButton*, 3> speed_{};
  std::array<QRadioButton*, 2> mode_{};
  std::array<QCheckBox*, 8> checks_{};  // 1004 .. 1011
  QLineEdit* door_ = nullptr;
  UpDownControl* spin_ = nullptr;
};

}  // namespace quorvex
