/*
 * Builds the main window at fixed pixel positions and ties its controls to m_model. The
 * constructor's order matters: the controls are created, then connected, and only then filled by
 * LoadWindow, so values set while building run no handlers, while those set in LoadWindow do
 * unless signals are blocked. Whether a picture has been created, kept in m_created, decides if
 * Save and the picture menu items can be used.
 */
#include "app/frm_limbrig.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <limits>

#include "app/picture_box.h"
#include "app/warnings_window.h"
#include "app/window_placement.h"
#include "figure/kinds.h"

namespace limbrig::app {

namespace {

// The layout is given in twips; 15 twips make one pixel.
constexpr int kTwipsPerPixel = 15;

// Twips(120, 120, 2415, 2415) gives a square of 161 pixels at (8, 8). The division drops any
// remainder, so measures should be multiples of 15.
QRect Twips(int left, int top, int width, int height) {
  return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
          height / kTwipsPerPixel};
}

// The client widget becomes the parent and so owns the new control, which is why the window can
// keep plain pointers. No layout manages these controls; they stay where the box puts them.
template <typename Widget>
Widget* Place(QWidget* client, const char* name, const QRect& box) {
  auto* widget = new Widget(client);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(box);
  return widget;
}

template <typename Widget>
Widget* Place(QWidget* client, const char* name, const QString& text, const QRect& box) {
  Widget* widget = Place<Widget>(client, name, box);
  widget->setText(text);
  return widget;
}

// A single-line text box without a length limit.
QLineEdit* PlaceTextBox(QWidget* client, const char* name, const QString& text, const QRect& box) {
  auto* edit = Place<QLineEdit>(client, name, text, box);
  // Without this QLineEdit stops at 32767 characters.
  edit->setMaxLength(std::numeric_limits<int>::max());
  return edit;
}

QLabel* PlaceLabel(QWidget* client, const char* name, const QString& text, Qt::Alignment align,
                   const QRect& box) {
  auto* label = Place<QLabel>(client, name, text, box);
  // setAlignment replaces both directions at once, so the vertical part has to be given again; a
  // QLabel otherwise centres its text vertically.
  label->setAlignment(align | Qt::AlignTop);
  return label;
}

// The window's font, and the one the two picture labels name themselves; the fixed layout is
// measured for it.
QFont PictureLabelFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  // The fractional size needs setPointSizeF, as setPointSize takes whole points; 8.25 points are
  // 11 pixels at 96 dpi.
  font.setPointSizeF(8.25);
  font.setWeight(QFont::Normal);
  return font;
}

// Lightness runs from 0 to 255, so 128 splits the range in half.
bool IsDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

}  // namespace

// A caller may pass its own UserDialogs, which the window then owns; with a null pointer it makes
// a DialogUserDialogs.
FrmLimbrig::FrmLimbrig(const QString& gamePath, std::unique_ptr<UserDialogs> dialogs,
                       QWidget* parent)
    : QMainWindow(parent),
      m_colors(exporter::PaletteColors()),
      m_dialogs(dialogs ? std::move(dialogs) : std::make_unique<DialogUserDialogs>()) {
  BuildControls();
  BuildMenus();
  BuildKeys();
  // Needs the controls from BuildControls, and comes before LoadWindow so that the part selected
  // there reaches the handlers.
  ConnectControls();
  m_warningsWindow = new WarningsWindow(this);
  new ScreenFitter(this);
  TxtCreaturesPath->setText(gamePath);
  LoadWindow();
  UpdateEnabledStates();
}

// DropWork is called here because the members and child widgets still exist while the destructor's
// body runs.
FrmLimbrig::~FrmLimbrig() { DropWork(); }

void FrmLimbrig::BuildControls() {
  setObjectName(QStringLiteral("FrmLimbrig"));
  setWindowTitle(QStringLiteral("Limbrig " LIMBRIG_VERSION));
  setFont(PictureLabelFont());
  auto* client = new QWidget(this);
  client->setFixedSize(Twips(0, 0, 6435, 3615).size());
  setCentralWidget(client);
  // Ties the window to its layout's size hint: the user can't resize it, and it makes room for the
  // menu bar around the fixed client of 429 by 241 pixels.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // Only the position is used, (74, 117) in pixels.
  move(Twips(1110, 1755, 0, 0).topLeft());

  Picture1 = Place<PictureBox>(client, "Picture1", Twips(120, 120, 2415, 2415));
  CboPart = Place<QComboBox>(client, "CboPart", Twips(2640, 120, 2055, 315));
  PlaceLabel(client, "Label4", tr("X adjust"), Qt::AlignRight, Twips(4800, 150, 735, 255));
  TxtXadj = PlaceTextBox(client, "TxtXadj", QString(), Twips(5640, 120, 615, 285));
  PlaceLabel(client, "Label5", tr("Y adjust"), Qt::AlignRight, Twips(4800, 510, 735, 255));
  TxtYadj = PlaceTextBox(client, "TxtYadj", QString(), Twips(5640, 480, 615, 285));
  PlaceLabel(client, "Label3", tr("Pose #"), Qt::AlignRight, Twips(2760, 630, 735, 255));
  TxtPose = PlaceTextBox(client, "TxtPose", QString(), Twips(3600, 600, 615, 285));
  ChkVisible = Place<QCheckBox>(client, "ChkVisible", tr("Visible"), Twips(2880, 960, 855, 255));
  // Nothing is connected yet, so this does not run ChkVisible_Click.
  ChkVisible->setChecked(true);
  PlaceLabel(client, "Label6", tr("Trim Color"), Qt::AlignRight, Twips(4440, 990, 975, 255));
  TxtTrimColor = PlaceTextBox(client, "TxtTrimColor", QString(), Twips(5520, 960, 735, 285));
  ChkUpdate = Place<QCheckBox>(client, "ChkUpdate", tr("Update image as changes are made"),
                               Twips(2760, 1320, 3495, 255));
  PlaceLabel(client, "Label7", tr("Species"), Qt::AlignLeft, Twips(3000, 1680, 1335, 255));
  CboSpecies = Place<QComboBox>(client, "CboSpecies", Twips(3000, 1920, 1335, 315));
  OptMale = Place<QRadioButton>(client, "OptMale", tr("Male"), Twips(4680, 1800, 975, 255));
  // Radio buttons with the same parent exclude each other, so checking one clears the other
  // without a button group. Another pair placed on this client would join the same set.
  OptMale->setChecked(true);
  OptFemale = Place<QRadioButton>(client, "OptFemale", tr("Female"), Twips(4680, 2040, 975, 255));
  PlaceLabel(client, "Label8", tr("Age"), Qt::AlignLeft, Twips(3000, 2400, 1335, 255));
  CboAge = Place<QComboBox>(client, "CboAge", Twips(3000, 2640, 1335, 315));
  PlaceLabel(client, "Label1", tr("Breed/Moniker"), Qt::AlignHCenter, Twips(4560, 2400, 1335, 255));
  TxtFilename =
      PlaceTextBox(client, "TxtFilename", QStringLiteral("2"), Twips(4560, 2640, 1335, 285));
  LblPicSize = PlaceLabel(client, "LblPicSize", tr("(No image)"), Qt::AlignLeft,
                          Twips(120, 2520, 2415, 255));
  LblPicColor =
      PlaceLabel(client, "LblPicColor", QString(), Qt::AlignLeft, Twips(120, 2760, 2415, 255));
  // A font set on the labels themselves stays if the window's font is changed later.
  LblPicSize->setFont(PictureLabelFont());
  LblPicColor->setFont(PictureLabelFont());
  BtnCreate = Place<QPushButton>(client, "BtnCreate", tr("Create"), Twips(120, 3000, 1215, 495));
  BtnSave = Place<QPushButton>(client, "BtnSave", tr("Save"), Twips(1320, 3000, 1215, 495));
  PlaceLabel(client, "Label2", tr("Game Path"), Qt::AlignLeft, Twips(3240, 3000, 2415, 255));
  TxtCreaturesPath =
      PlaceTextBox(client, "TxtCreaturesPath", QString(), Twips(3240, 3240, 2415, 285));

  // The tab order differs from the order of creation: TxtPose, for one, follows CboPart directly.
  // A new control has to be added here to get its place in the chain.
  QWidget* const tabOrder[] = {CboPart,      TxtPose,     ChkVisible,       TxtXadj,   TxtYadj,
                               TxtTrimColor, ChkUpdate,   CboSpecies,       CboAge,    OptMale,
                               OptFemale,    TxtFilename, TxtCreaturesPath, BtnCreate, BtnSave};
  // Each call links two neighbours, so the 15 controls take 14 calls, beginning at index 1.
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
  KeepClassicLook(client);
}

void FrmLimbrig::ConnectControls() {
  connect(BtnCreate, &QPushButton::clicked, this, &FrmLimbrig::BtnCreate_Click);
  connect(BtnSave, &QPushButton::clicked, this, &FrmLimbrig::BtnSave_Click);
  // Slots run in the order they were connected, so ShowPartValues comes before ShowJointPart.
  connect(CboPart, &QComboBox::currentIndexChanged, this, &FrmLimbrig::ShowPartValues);
  connect(CboPart, &QComboBox::currentIndexChanged, this, &FrmLimbrig::ShowJointPart);
  connect(ChkVisible, &QCheckBox::toggled, this, &FrmLimbrig::ChkVisible_Click);
  // textChanged also fires when code sets the text, not only on typing, so code that fills one of
  // these boxes reaches StoreTypedValue too unless it blocks the signal.
  connect(TxtPose, &QLineEdit::textChanged, this,
          [this] { StoreTypedValue(TxtPose, m_model.PartPose); });
  connect(TxtXadj, &QLineEdit::textChanged, this,
          [this] { StoreTypedValue(TxtXadj, m_model.PartXadj); });
  connect(TxtYadj, &QLineEdit::textChanged, this,
          [this] { StoreTypedValue(TxtYadj, m_model.PartYadj); });
  connect(TxtTrimColor, &QLineEdit::textChanged, this,
          [this] { StoreTypedValue(TxtTrimColor, m_model.PartTrimColor); });
  connect(TxtFilename, &QLineEdit::textChanged, this, &FrmLimbrig::TxtFilename_Change);
  connect(Picture1, &PictureBox::MouseDown, this, &FrmLimbrig::Picture1_MouseDown);
}

void FrmLimbrig::LoadWindow() {
  const auto text = [](std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  };
  {
    // Adding the first item makes it current, which would run the part handlers before the
    // settings are reset below. The blocker ends with this scope, so the later selection is
    // signalled.
    const QSignalBlocker quiet(CboPart);
    CboPart->clear();
    for (int part = 1; part <= figure::kPartCount; ++part) {
      CboPart->addItem(text(figure::PartName(part)));
    }
  }
  CboSpecies->clear();
  for (std::string_view name : figure::kSpeciesNames) CboSpecies->addItem(text(name));
  CboSpecies->setCurrentIndex(0);
  CboAge->clear();
  // The age number is stored as item data because it need not match the row; findData then looks
  // up the row of the default request's age.
  for (const figure::Age& age : figure::kAges) CboAge->addItem(text(age.name), age.number);
  CboAge->setCurrentIndex(CboAge->findData(create::CreateRequest{}.age));
  m_model.ResetPartSettings();
  // Parts count from 1 and combo box rows from 0, hence the minus one. The selection follows the
  // reset, so handlers it triggers run on fresh settings.
  CboPart->setCurrentIndex(figure::kBody - 1);
}

// Does not watch m_created, so it has to be called again after that flag changes.
void FrmLimbrig::UpdateEnabledStates() {
  BtnSave->setEnabled(m_created);
  for (QAction* item : m_pictureItems) item->setEnabled(m_created);
}

void FrmLimbrig::KeepClassicLook(QWidget* client) {
  // The classic controls keep their light look on a dark desktop; the menus and the new
  // windows follow the desktop.
  if (!IsDark(QApplication::palette())) return;
  client->setPalette(style()->standardPalette());
  // The style's standard palette can be dark as well; then a whole palette is derived from one
  // light grey, whose lightness of 240 counts as light.
  if (IsDark(client->palette())) client->setPalette(QPalette(QColor(0xF0, 0xF0, 0xF0)));
  // A plain child widget does not paint its background by itself, so the window's dark colour
  // would show between the light controls.
  client->setAutoFillBackground(true);
}

}  // namespace limbrig::app
