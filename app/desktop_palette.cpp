/*
 * Overrides the application's style and palette when an environment variable asks for dark or
 * light, and otherwise leaves both as they are.
 */
#include "app/desktop_palette.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace limbrig::app {

namespace {

// Sets colours for all groups first and then overrides the disabled ones. The bevel shades derive
// from the window colour, so changing it moves them along: lighter(150) lifts its HSV value from
// 46 to 69.
QPalette DarkPalette() {
  QPalette palette;
  const QColor window(0x2B, 0x2B, 0x2E);
  const QColor base(0x1E, 0x1E, 0x20);
  const QColor text(0xE6, 0xE6, 0xE6);
  const QColor disabled(0x80, 0x80, 0x80);
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::ToolTipBase, base);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, disabled);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::red);
  palette.setColor(QPalette::Light, window.lighter(150));
  palette.setColor(QPalette::Midlight, window.lighter(125));
  palette.setColor(QPalette::Mid, window.darker(120));
  palette.setColor(QPalette::Dark, window.darker(150));
  palette.setColor(QPalette::Shadow, Qt::black);
  palette.setColor(QPalette::Link, QColor(0x6C, 0xB4, 0xFF));
  palette.setColor(QPalette::Highlight, QColor(0x3D, 0x7A, 0xD6));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  // Must follow the calls above: setColor without a group writes every group, Disabled included,
  // and would undo these greys.
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, disabled);
  }
  return palette;
}

}  // namespace

// Letter case doesn't matter, so "Dark" works; an unset variable reads as empty and returns early.
// The style is set before the palette because the light choice asks the style now in force for its
// standard palette.
void ApplyPaletteFromEnvironment() {
  const QByteArray choice = qgetenv("LIMBRIG_PALETTE").toLower();
  if (choice != "dark" && choice != "light") return;
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(choice == "dark" ? DarkPalette()
                                            : QApplication::style()->standardPalette());
}

}  // namespace limbrig::app
