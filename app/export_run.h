#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/export_options.h"
#include "base/message.h"
#include "create/create.h"
#include "figure/model.h"
#include "gamefolder/game_files.h"

namespace limbrig::app {

struct ExportOutcome {
  // Why nothing was written, or what the file written lacks.
  std::optional<base::Message> message;
  std::vector<std::string> warnings;  // damaged files the sheet's Creates met
  QString path;                       // the file written
  bool cancelled = false;             // told to stop before the file was written: none was
};

// Why the name of `options.path` cannot be written as the kind chosen: "Name the file .gif:
// walk.png".
base::Message ExportNameRefused(const ExportOptions& options);

// Writes what `options` asks for through the core: the canvas of `picture` scaled, or a sheet
// or animation whose every cell is a Create of `request` with the part settings `settings`:
// those the picture was drawn with, not what the controls hold since. With `progress` the
// cells' Creates report their steps there, and the export stops when told to, up to the moment
// it writes the file.
ExportOutcome RunExport(const ExportOptions& options, const figure::FigureModel& picture,
                        const figure::PartSettings& settings, gamefolder::GameFiles& files,
                        const create::CreateRequest& request,
                        create::CreateProgress* progress = nullptr);

}  // namespace limbrig::app
