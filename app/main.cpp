#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>
#include <cstdio>
#include <string_view>

#include "app/desktop_palette.h"
#include "app/frm_limbrig.h"
#include "app/host_path.h"
#include "create/create.h"
#include "export/file_write.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Under Wine, Qt's Windows font engines place the text of line edits above their boxes, so
// nothing typed shows; Qt's FreeType engine draws it where it belongs. A platform the user
// chose is left as it is.
void UseFreeTypeUnderWine() {
#ifdef _WIN32
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const bool underWine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  if (underWine && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
  }
#endif
}

void NameApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("Limbrig"));
  QCoreApplication::setOrganizationName(QStringLiteral("Limbrig"));
  QCoreApplication::setApplicationVersion(QStringLiteral(LIMBRIG_VERSION));
}

void AddOptions(QCommandLineParser& options) {
  options.setApplicationDescription(
      QStringLiteral("Composes a still picture of one creature from the game's data files."));
  options.addHelpOption();
  options.addVersionOption();
  options.addPositionalArgument(
      QStringLiteral("GAME_FOLDER"),
      QStringLiteral("The game's folder, put into the Game Path box (default: the one of the "
                     "last run, else %1).")
          .arg(QString::fromLatin1(limbrig::app::kDefaultGamePath)),
      QStringLiteral("[GAME_FOLDER]"));
  options.addPositionalArgument(
      QStringLiteral("CREATURE.exp"),
      QStringLiteral("An exported creature's file, drawn from the game folder's breeds as "
                     "File > Open Exported Creature... draws it."),
      QStringLiteral("[CREATURE.exp]"));
}

// Whether the command line asks for the help or the version, which are printed without a
// window and so without a display.
bool AsksForTextOnly(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") return false;
    if (arg == "-h" || arg == "-?" || arg == "--help" || arg == "--help-all" || arg == "-v" ||
        arg == "--version") {
      return true;
    }
  }
  return false;
}

// The positional words as the command line holds them: Qt decodes it as UTF-8 and loses the
// bytes of a name that is not, so each word is taken from argv, where it stands as Qt read it.
QStringList ExactWords(const QStringList& words, int argc, char** argv) {
  QStringList exact;
  int next = 1;
  for (const QString& word : words) {
    QString found = word;
    for (int i = next; i < argc; ++i) {
      if (QString::fromLocal8Bit(argv[i]) != word) continue;
      found = limbrig::app::PathText(argv[i]);
      next = i + 1;
      break;
    }
    exact.push_back(found);
  }
  return exact;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (AsksForTextOnly(argc, argv)) {
    QCoreApplication text(argc, argv);
    NameApplication();
    QCommandLineParser options;
    AddOptions(options);
    options.process(text);  // prints what was asked for and ends the program
    return 0;
  }

  limbrig::exporter::PrepareSignalsForSaving();
  UseFreeTypeUnderWine();
  QApplication application(argc, argv);
  NameApplication();
  QApplication::setDesktopFileName(QStringLiteral("io.github.limbrig.Limbrig"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/limbrig.png")));

  QCommandLineParser options;
  AddOptions(options);
  options.process(application);
  // A game folder, an exported creature, or both in that order.
  QStringList arguments = ExactWords(options.positionalArguments(), argc, argv);
  QString exported;
  if (!arguments.isEmpty() &&
      limbrig::create::NamesExportedCreature(limbrig::app::CorePath(arguments.last()))) {
    exported = arguments.takeLast();
    // The box shows where the file lies whatever folder the window is started from.
    if (const QFileInfo file(exported); file.isFile()) {
      exported = QDir::toNativeSeparators(file.absoluteFilePath());
    }
  }
  if (arguments.size() > 1) {
    std::fputs(qPrintable(QStringLiteral("limbrig: give at most one game folder and one exported "
                                         "creature (.exp), in that order.\n\n") +
                          options.helpText()),
               stderr);
    return 2;
  }

  limbrig::app::ApplyPaletteFromEnvironment();
  limbrig::app::FrmLimbrig window(arguments.isEmpty()
                                      ? QString::fromLatin1(limbrig::app::kDefaultGamePath)
                                      : arguments.first());
  // The window remembers its choices in the platform's usual place; a game folder given here
  // wins over the remembered one.
  window.UseSettings(std::make_unique<QSettings>(), !arguments.isEmpty());
  window.show();
  if (!exported.isEmpty()) window.OpenExportedCreature(exported);
  return QApplication::exec();
}
