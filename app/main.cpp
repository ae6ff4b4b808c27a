#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QSettings>
#include <cstdio>

#include "app/desktop_palette.h"
#include "app/frm_limbrig.h"
#include "export/file_write.h"

int main(int argc, char* argv[]) {
  limbrig::exporter::PrepareSignalsForSaving();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Limbrig"));
  QApplication::setOrganizationName(QStringLiteral("Limbrig"));
  QApplication::setApplicationVersion(QStringLiteral(LIMBRIG_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("limbrig"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/limbrig.png")));

  QCommandLineParser options;
  options.setApplicationDescription(
      QStringLiteral("Composes a still picture of one creature from the game's data files."));
  options.addHelpOption();
  options.addVersionOption();
  options.addPositionalArgument(
      QStringLiteral("GAME_FOLDER"),
      QStringLiteral("The game's folder, put into the Game Path box (default %1).")
          .arg(QString::fromLatin1(limbrig::app::kDefaultGamePath)),
      QStringLiteral("[GAME_FOLDER]"));
  options.process(application);
  const QStringList arguments = options.positionalArguments();
  if (arguments.size() > 1) {
    std::fputs(qPrintable(QStringLiteral("limbrig: give at most one game folder.\n\n") +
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
  return QApplication::exec();
}
