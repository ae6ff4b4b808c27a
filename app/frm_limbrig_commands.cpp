// The window's commands: Create, part editing, the menu commands, the pixel inspector and Save.
// Each reads the controls, runs the core on the figure model and shows what comes back.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/background_wait.h"
#include "app/breed_check_window.h"
#include "app/canvas_image.h"
#include "app/frm_limbrig.h"
#include "app/host_path.h"
#include "app/picture_box.h"
#include "app/zoom_window.h"
#include "export/file_write.h"
#include "figure/canvas.h"
#include "pictures/picture_export.h"

namespace limbrig::app {

namespace {

// How long after a Create or an Export has gone to the background its progress dialog opens.
constexpr std::chrono::milliseconds kWorkDialogAfter{500};

bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool IsAsciiLetterOrDigit(char32_t c) {
  return IsAsciiDigit(c) || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// The breed/moniker text with one byte per character as the checks count them; characters
// beyond ASCII, which no check accepts, become "?".
std::string OneBytePerCharacter(const QString& text) {
  std::string bytes;
  for (char32_t c : text.toUcs4()) bytes.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return bytes;
}

// Texts of the breed/moniker box that a Create accepts: one digit or four letters and digits.
// Half-typed monikers start nothing.
bool IsCompleteBreedOrMoniker(const QString& text) {
  const std::u32string chars = text.toStdU32String();
  if (chars.size() == 1) return IsAsciiDigit(chars[0]);
  return chars.size() == 4 && std::all_of(chars.begin(), chars.end(), IsAsciiLetterOrDigit);
}

// A refilled box shows its text from the start, so a long negative number keeps its sign in
// sight. In the box the user is typing in, the new text is selected as well, so the next key
// replaces it as it replaced what was typed before the refill.
void Refill(QLineEdit* box, std::int16_t value) {
  const QString text = QString::number(value);
  box->setText(text);
  if (box->window()->focusWidget() == box) {
    box->setSelection(static_cast<int>(text.size()), -static_cast<int>(text.size()));
  } else {
    box->setCursorPosition(0);
  }
}

}  // namespace

int FrmLimbrig::SelectedPart() const {
  const int position = CboPart->currentIndex();
  return position < 0 ? 0 : position + 1;
}

void FrmLimbrig::ShowPartValues() {
  const int part = SelectedPart();
  if (part == 0) return;
  // A refill only shows the tables; it must not store them again or start a Create.
  const QSignalBlocker quietPose(TxtPose);
  const QSignalBlocker quietXadj(TxtXadj);
  const QSignalBlocker quietYadj(TxtYadj);
  const QSignalBlocker quietVisible(ChkVisible);
  const QSignalBlocker quietTrim(TxtTrimColor);
  Refill(TxtPose, m_model.PartPose[part]);
  Refill(TxtXadj, m_model.PartXadj[part]);
  Refill(TxtYadj, m_model.PartYadj[part]);
  ChkVisible->setChecked(m_model.PartVisible[part] != 0);
  Refill(TxtTrimColor, m_model.PartTrimColor[part]);
}

create::CreateRequest FrmLimbrig::CurrentRequest() const {
  create::CreateRequest request;
  // An exported creature's path keeps its characters; a breed or moniker is checked byte by byte.
  const std::string typed = TxtFilename->text().toStdString();
  request.breedOrMoniker =
      create::NamesExportedCreature(typed) ? typed : OneBytePerCharacter(TxtFilename->text());
  request.female = OptFemale->isChecked();
  request.species = CboSpecies->currentIndex();
  request.age = CboAge->currentData().toInt();
  request.gamePath = CorePath(TxtCreaturesPath->text());
  request.attachEdits = m_jointEdit.Edits();
  request.regionBreeds = m_regionBreeds;
  return request;
}

void FrmLimbrig::RunCreate(std::function<void()> then) {
  // The Create runs on a fresh figure with the window's settings; the window's model takes its
  // place once it has ended past the checks.
  struct Job {
    figure::FigureModel model;
    create::CreateRequest request;
    create::CreateResult result;
  };
  auto job = std::make_shared<Job>();
  job->model = figure::FreshFigureWithSettingsOf(m_model.Settings());
  job->request = CurrentRequest();
  const auto work = [job](create::CreateProgress& progress, gamefolder::GameFiles& files) {
    job->result = create::RunCreate(job->model, files, job->request, &progress);
  };
  const auto whenDone = [this, job, then = std::move(then)] {
    // A Create that fails its checks changes nothing of the figure; one past them draws it anew.
    if (job->result.checksPassed) m_model = std::move(job->model);
    ShowCreated(job->request, std::move(job->result));
    if (then) then();
  };
  StartWork(work, whenDone, tr("Create"));
}

void FrmLimbrig::StartWork(FolderWork work, std::function<void()> whenDone, const QString& title,
                           const QString& uncountedLabel) {
  DropWork();
  // The work takes the view of the game's folders along and gives it back when it has ended.
  auto files = std::make_shared<std::unique_ptr<gamefolder::GameFiles>>(std::move(m_files));
  m_workDone = [this, files, whenDone = std::move(whenDone)] {
    m_files = std::move(*files);
    if (whenDone) whenDone();
  };
  m_work = std::make_unique<BackgroundWork>(
      [files, work = std::move(work)](create::CreateProgress& progress) {
        work(progress, **files);
      },
      m_workObserver);
  if (m_work->WaitFor(m_workMoment)) {
    EndWork();
    return;
  }
  m_workWait = new BackgroundWait(*m_work, this, title, kWorkDialogAfter, uncountedLabel);
  connect(m_workWait, &BackgroundWait::Ended, this, &FrmLimbrig::EndWork);
  connect(m_workWait, &BackgroundWait::Cancelled, this, &FrmLimbrig::DropWork);
}

void FrmLimbrig::EndWork() {
  const std::function<void()> whenDone = std::exchange(m_workDone, {});
  EndWorkWait();  // before the work it looks at goes
  m_work.reset();
  if (whenDone) whenDone();
}

void FrmLimbrig::DropWork() {
  if (!m_work) return;
  EndWorkWait();
  m_work.reset();
  // The view of the folders stays with the work left behind.
  m_files = std::make_unique<gamefolder::GameFiles>();
  m_workDone = {};
  m_showingProblem = false;
}

void FrmLimbrig::EndWorkWait() {
  if (m_workWait == nullptr) return;
  // The wait may be the one telling of the end, or its dialog's Cancel, in mid-signal: it gives
  // the input back now and goes once the event loop has it again.
  m_workWait->Stop();
  m_workWait->disconnect(this);
  m_workWait->deleteLater();
  m_workWait = nullptr;
}

gamefolder::GameFiles& FrmLimbrig::Files() {
  DropWork();
  return *m_files;
}

void FrmLimbrig::ShowCreated(const create::CreateRequest& request, create::CreateResult result) {
  if (result.refillPartValues) ShowPartValues();
  if (result.checksPassed) {
    m_drawn = {m_model.Settings(), request};
    m_record = std::move(result.record);
    ShowWarnings(result.warnings);
    if (!result.message) RememberFolder(TxtCreaturesPath->text());
  }
  // A run past the checks clears the picture before the loader's message (a wrong game folder,
  // a creature without files) appears; a failed check leaves the old picture on screen.
  if (result.checksPassed) Picture1->Clear();
  if (result.message) m_dialogs->ShowMessage(this, *result.message);
  if (!result.checksPassed) return;
  Picture1->DrawImage(CanvasImage(m_model.PicWidth, m_model.PicHeight, m_model.PicData, m_colors));
  m_created = true;
  UpdateEnabledStates();
  LblPicSize->setText(QString::fromStdString(result.sizeLabel));
  if (m_zoom) m_zoom->ShowFigure(m_model, m_record);
  ShowJointPart();
  if (m_breedCheck && m_breedCheck->isVisible()) RefreshBreedCheck();
}

void FrmLimbrig::AutomaticUpdate() {
  if (ChkUpdate->isChecked()) RunCreate();
}

void FrmLimbrig::BtnCreate_Click() { RunCreate(); }

void FrmLimbrig::StoreTypedValue(const QLineEdit* box, figure::PartTable<std::int16_t>& table) {
  const int part = SelectedPart();
  if (part == 0) return;
  if (const auto value = figure::ReadTypedNumber(box->text().toStdString())) table[part] = *value;
  AutomaticUpdate();
  ShowJointPart();
}

void FrmLimbrig::ChkVisible_Click() {
  const int part = SelectedPart();
  if (part == 0) return;
  m_model.PartVisible[part] = ChkVisible->isChecked() ? 1 : 0;
  AutomaticUpdate();
}

void FrmLimbrig::TxtFilename_Change() {
  ShowFilenameTip();
  if (IsCompleteBreedOrMoniker(TxtFilename->text())) AutomaticUpdate();
}

void FrmLimbrig::ShowFilenameTip() {
  // The narrow box shows the start of an exported creature's path; its tip shows all of it.
  const QString text = TxtFilename->text();
  TxtFilename->setToolTip(create::NamesExportedCreature(text.toStdString()) ? text : QString());
}

void FrmLimbrig::EndMenuCommand(figure::CommandEnd end) {
  if (end == figure::CommandEnd::kStopped) return;
  AutomaticUpdate();
  if (end == figure::CommandEnd::kUpdateAndShowValues) ShowPartValues();
  ShowJointPart();
}

void FrmLimbrig::Picture1_MouseDown(QPointF position) {
  LblPicColor->setText(PixelCaption(m_model, std::floor(position.x()), std::floor(position.y())));
}

QString FrmLimbrig::SaveFolder() const {
  if (!m_lastSaveFolder.isEmpty()) return m_lastSaveFolder;
#ifdef _WIN32
  // Windows starts a program from its menu entry or a double-click in the program's own folder,
  // where the user's pictures do not belong.
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return QDir::toNativeSeparators(pictures.isEmpty() ? QDir::homePath() : pictures);
#else
  return QDir::currentPath();
#endif
}

void FrmLimbrig::BtnSave_Click() {
  const std::optional<SaveChoice> chosen = m_dialogs->AskSaveImage(this, SaveFolder());
  if (!chosen || chosen->path.isEmpty()) return;
  // The next dialog opens here, even when this name is refused.
  m_lastSaveFolder = QFileInfo(chosen->path).absolutePath();
  StoreSettings();

  const std::optional<SaveTarget> target = SaveTargetOf(*chosen);
  if (!target) {
    m_dialogs->ShowMessage(this, exporter::ExtensionMessage());
    return;
  }
  // The same encoding as Export's and the renderer's, at the picture's own size.
  const pictures::EncodedPicture encoded =
      pictures::EncodeScaledPicture(figure::CanvasOf(m_model), target->format, 1);
  if (encoded.message) {
    m_dialogs->ShowMessage(this, *encoded.message);
    return;
  }
  const exporter::Bytes& bytes = encoded.bytes;
  if (bytes.empty()) {
    m_dialogs->ShowMessage(
        this, {"Cannot write " + target->path.toStdString() + ": the picture could not be encoded",
               "Save failed", base::MessageKind::kStop});
    return;
  }
  const exporter::WriteResult written = exporter::WriteFileReplacing(HostPath(target->path), bytes);
  if (!written.ok) {
    m_dialogs->ShowMessage(this, {written.error, "Save failed", base::MessageKind::kStop});
  } else if (written.warning) {
    m_dialogs->ShowMessage(this, *written.warning);
  }
}

}  // namespace limbrig::app
