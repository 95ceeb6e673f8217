// "Select Label Template" (TSelectLabel): the catalogue of label stock
// narrowed by manufacturer, product type, European paper and a search box,
// with the highlighted template's sizes and a picture of its sheet; and
// TSheetPicture, that picture.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "labels/label_definition.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace data {
class Apollo;
class RecordCursor;
}  // namespace data
namespace platform {
class Help;
}

namespace labels {

inline constexpr int kSelectLabelHelpContext = 1048;

// A sheet of stock drawn to fit the widget: the paper and every label on it
// in its shape.
class TSheetPicture : public QWidget {
  Q_OBJECT
 public:
  explicit TSheetPicture(QWidget* parent = nullptr);
  void setSheet(const std::optional<LabelDefinition>& def);
  const std::optional<LabelDefinition>& sheet() const { return def_; }
  QSize sizeHint() const override { return {170, 220}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::optional<LabelDefinition> def_;
};

class TSelectLabel : public QDialog {
  Q_OBJECT
 public:
  // templates: LBLTPL.DBF open in the dialog's own cursor, engine over it.
  // def gives the template, printer class, maker and product type the
  // window opens on.
  TSelectLabel(data::RecordCursor& templates, data::Apollo& engine, const LabelDefinition& def,
               platform::Help* help, QWidget* parent = nullptr);

  // The highlighted template (after Ok: the one chosen).
  std::optional<LabelDefinition> chosen() const;
  // The view applied to the template table last.
  const QString& query() const { return query_; }
  int templateCount() const { return int(rows_.size()); }

 private:
  void positionLabelCombos(const LabelDefinition& def);
  void buildLabelQuery();
  void showCurrent();

  data::RecordCursor& cursor_;
  data::Apollo& engine_;
  std::vector<LabelDefinition> rows_;
  QString query_;

  QComboBox* manufacturer_ = nullptr;
  QComboBox* productType_ = nullptr;
  QCheckBox* european_ = nullptr;
  QLineEdit* search_ = nullptr;
  QLabel* searchNote_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* height_ = nullptr;
  QLabel* width_ = nullptr;
  QLabel* across_ = nullptr;
  QLabel* down_ = nullptr;
  QLabel* paperWidth_ = nullptr;
  QLabel* paperHeight_ = nullptr;
  TSheetPicture* picture_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace labels
