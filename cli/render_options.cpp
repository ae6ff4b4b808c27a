#include "cli/render_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "base/message.h"
#include "cli/terminal_text.h"
#include "figure/canvas.h"
#include "figure/kinds.h"

namespace limbrig::cli {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

// A whole decimal number within [low, high], the whole text and nothing else.
std::optional<int> ParseInt(std::string_view text, int low, int high) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::int16_t> ParseInt16(std::string_view text) {
  const auto value = ParseInt(text, std::numeric_limits<std::int16_t>::min(),
                              std::numeric_limits<std::int16_t>::max());
  if (!value) return std::nullopt;
  return static_cast<std::int16_t>(*value);
}

// A species by number or by name; only Norn and Grendel have names of their own.
std::optional<int> ParseSpecies(std::string_view text) {
  const std::string lower = Lower(text);
  for (int species : {0, 1}) {
    if (lower == Lower(figure::SpeciesName(species))) return species;
  }
  return ParseInt(text, 0, figure::kSpeciesCount - 1);
}

std::optional<int> ParseAge(std::string_view text) {
  const std::string lower = Lower(text);
  for (const figure::Age& age : figure::kAges) {
    if (lower == figure::AgeWord(age)) return age.number;
  }
  const auto number = ParseInt(text, 0, figure::kAges.back().number);
  if (number && figure::IsAge(*number)) return number;
  return std::nullopt;
}

// A word of the command line as a message quotes it, cut to a readable length. Words are often
// folder names, so their control bytes are shown, not sent to the terminal.
std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted += TerminalText(base::NameForMessage(text));
  quoted += '\'';
  return quoted;
}

// The commands that run on their own, with the words each takes.
std::optional<std::string_view> CommandOfItsOwn(std::string_view name) {
  if (name == "--list") return "--list GAME_FOLDER";
  if (name == "--batch") return "--batch FILE";
  if (name == "--help" || name == "-h" || name == "--version" || name == "--sample-game") {
    return name;
  }
  return std::nullopt;
}

// "option --list is not for batch lines: run 'limbrig-render --list GAME_FOLDER' on its own"
std::string NotForARender(std::string_view name, std::string_view command, WordSource source) {
  return "option " + std::string(name) + " is not for " +
         (source == WordSource::kBatchLine ? "batch lines" : "a render's words") +
         ": run 'limbrig-render " + std::string(command) + "' on its own";
}

// The words of a command line, one at a time, with the error of the first misuse.
class WordParser {
 public:
  WordParser(const std::vector<std::string>& words, WordSource source)
      : m_words(words), m_source(source) {}

  ParsedRender Parse() {
    RenderJob job;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (m_next = 0; m_next < m_words.size() && m_error.empty();) {
      const std::string& word = m_words[m_next++];
      if (optionsEnded || word.size() < 2 || word[0] != '-') {
        optionsEnded = true;
        positional.push_back(word);
      } else if (word == "--") {
        optionsEnded = true;
      } else {
        Option(word, job);
      }
    }
    if (m_error.empty() && job.json && !job.explain) {
      m_error = "option --json goes with --explain (or --list)";
    }
    if (m_error.empty()) Positional(positional, job);
    if (!m_error.empty()) return {std::nullopt, m_error};
    return {std::move(job), {}};
  }

 private:
  void Option(const std::string& word, RenderJob& job) {
    // "--age=baby" and "--age baby" both work.
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    if (name == "--female" || name == "--explain" || name == "--json" || name == "--joints" ||
        name == "--strict") {
      if (equals != std::string::npos) m_error = "option " + name + " takes no value";
      bool& flag = name == "--female"    ? job.request.female
                   : name == "--explain" ? job.explain
                   : name == "--json"    ? job.json
                   : name == "--joints"  ? job.joints
                                         : job.strict;
      flag = true;
      return;
    }
    if (const auto command = CommandOfItsOwn(name)) {
      m_error = NotForARender(name, *command, m_source);
      return;
    }
    if (!IsPictureOption(name) && !IsFigureOption(name)) {
      m_error = "unknown option " + Quoted(word);
      return;
    }
    std::string text;
    if (equals != std::string::npos) {
      text = word.substr(equals + 1);
    } else if (m_next < m_words.size()) {
      text = m_words[m_next++];
    } else {
      m_error = "option " + name + " needs a value";
      return;
    }
    if (IsPictureOption(name))
      PictureOption(name, text, job);
    else
      FigureOption(name, text, job);
  }

  static bool IsPictureOption(const std::string& name) {
    return name == "--scale" || name == "--columns" || name == "--frame-ms" || name == "--sheet" ||
           name == "--animate" || name == "--format";
  }

  static bool IsFigureOption(const std::string& name) {
    return name == "--species" || name == "--age" || name == "--pose" || name == "--trim" ||
           name == "--adjust" || name == "--hide";
  }

  // What is written and how: the scale, a sheet or an animation, the file type.
  void PictureOption(const std::string& name, const std::string& text, RenderJob& job) {
    if (name == "--scale") {
      Set(job.scale, ParseInt(text, figure::kMinScale, figure::kMaxScale), name, text);
    } else if (name == "--columns") {
      Set(job.columns, ParseInt(text, 1, 32767), name, text);
      m_columnsGiven = true;
    } else if (name == "--frame-ms") {
      Set(job.frameMs, ParseInt(text, kMinFrameMs, kMaxFrameMs), name, text);
      m_frameMsGiven = true;
    } else if (name == "--sheet" || name == "--animate") {
      Cells(name, text, job);
    } else {
      m_format = FormatNamed(text);
      if (!m_format) m_error = "bad value " + Quoted(text) + " for --format (png, bmp, spr or gif)";
    }
  }

  // The creature and its parts: species, age and the per-part settings.
  void FigureOption(const std::string& name, const std::string& text, RenderJob& job) {
    if (name == "--species") {
      Set(job.request.species, ParseSpecies(text), name, text);
    } else if (name == "--age") {
      Set(job.request.age, ParseAge(text), name, text);
    } else if (name == "--pose" || name == "--trim") {
      auto& table = name == "--pose" ? job.parts.PartPose : job.parts.PartTrimColor;
      PartValue(text, name, [&](int part, std::string_view v) {
        const auto number = ParseInt16(v);
        if (number) table[part] = *number;
        return number.has_value();
      });
    } else if (name == "--adjust") {
      PartValue(text, name, [&](int part, std::string_view v) {
        const std::size_t comma = v.find(',');
        if (comma == std::string_view::npos) return false;
        const auto dx = ParseInt16(v.substr(0, comma));
        const auto dy = ParseInt16(v.substr(comma + 1));
        if (!dx || !dy) return false;
        job.parts.PartXadj[part] = *dx;
        job.parts.PartYadj[part] = *dy;
        return true;
      });
    } else {
      const int part = ParsePart(text);
      if (part == 0)
        m_error = BadPart(text);
      else
        job.parts.PartVisible[part] = 0;
    }
  }

  // --sheet KIND or --animate KIND; only one of them, once.
  void Cells(const std::string& option, std::string_view text, RenderJob& job) {
    const auto kind = pictures::SheetKindNamed(text);
    const bool animate = option == "--animate";
    if (!kind) {
      m_error = "bad value " + Quoted(text) + " for " + option + " (poses, heads, ages or breeds)";
    } else if (job.cells && job.cells->animate != animate) {
      m_error = "--sheet and --animate cannot be used together";
    } else {
      job.cells = CellsChoice{*kind, animate};
    }
  }

  // PART=VALUE: the part, then the value handed to `assign`, which says whether it was good.
  template <typename Assign>
  void PartValue(std::string_view text, const std::string& option, Assign assign) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
      m_error = "option " + option + " needs PART=VALUE, not " + Quoted(text);
      return;
    }
    const int part = ParsePart(text.substr(0, equals));
    if (part == 0) {
      m_error = BadPart(text.substr(0, equals));
    } else if (!assign(part, text.substr(equals + 1))) {
      m_error = "bad value " + Quoted(text.substr(equals + 1)) + " for " + option;
    }
  }

  void Set(int& target, std::optional<int> parsed, const std::string& option,
           std::string_view text) {
    if (parsed)
      target = *parsed;
    else
      m_error = "bad value " + Quoted(text) + " for " + option;
  }

  static std::string BadPart(std::string_view text) {
    return "unknown part " + Quoted(text) +
           " (a number 1 to 12, a letter A to L or a name such as left-arm)";
  }

  void Positional(const std::vector<std::string>& positional, RenderJob& job) {
    if (positional.size() < 3) {
      m_error = "missing argument: GAME_FOLDER BREED_OR_MONIKER OUTPUT expected";
      return;
    }
    if (positional.size() > 3) {
      const std::string& extra = positional[3];
      m_error = extra.starts_with("-") ? "options go before GAME_FOLDER: " + Quoted(extra)
                                       : "too many arguments from " + Quoted(extra);
      return;
    }
    job.request.gamePath = positional[0];
    job.request.breedOrMoniker = positional[1];
    job.output = positional[2];
    // --format wins over the extension, so any file name can hold any format.
    const auto format = m_format ? m_format : FormatOfOutput(job.output);
    if (!format) {
      m_error = job.ToStandardOutput()
                    ? "writing to standard output ('-') needs --format png, bmp, spr or gif"
                    : "unknown output type " + Quoted(job.output) +
                          ": use .bmp, .spr, .png or .gif, or --format";
      return;
    }
    job.format = *format;
    CheckCombinations(job);
  }

  void CheckCombinations(const RenderJob& job) {
    const bool sheet = job.cells && !job.cells->animate;
    const bool animation = job.cells && job.cells->animate;
    if (m_columnsGiven && !sheet) {
      m_error = "--columns needs --sheet";
    } else if (m_frameMsGiven && !animation) {
      m_error = "--frame-ms needs --animate";
    } else if (job.cells && job.explain) {
      m_error = "--explain tells about one figure: it cannot be used with --sheet or --animate";
    } else if (animation && job.format != OutputFormat::kGif) {
      m_error = "--animate writes an animated GIF: OUTPUT must end in .gif, or use --format gif";
    }
  }

  const std::vector<std::string>& m_words;
  WordSource m_source;
  std::size_t m_next = 0;
  std::string m_error;
  std::optional<OutputFormat> m_format;
  bool m_columnsGiven = false;
  bool m_frameMsGiven = false;
};

}  // namespace

ParsedRender ParseRenderWords(const std::vector<std::string>& words, WordSource source) {
  return WordParser(words, source).Parse();
}

int ParsePart(std::string_view text) {
  if (const auto number = ParseInt(text, 1, figure::kPartCount)) return *number;
  const std::string lower = Lower(text);
  if (lower.size() == 1 && lower[0] >= 'a' && lower[0] < 'a' + figure::kPartCount) {
    return lower[0] - 'a' + 1;
  }
  for (int part = 1; part <= figure::kPartCount; ++part) {
    std::string name = Lower(figure::PartName(part));
    if (lower == name) return part;
    std::replace(name.begin(), name.end(), ' ', '-');
    if (lower == name) return part;
  }
  return 0;
}

std::optional<OutputFormat> FormatOfOutput(std::string_view output) {
  const std::size_t dot = output.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  return FormatNamed(output.substr(dot + 1));
}

std::optional<OutputFormat> FormatNamed(std::string_view name) {
  const std::string lower = Lower(name);
  if (lower == "bmp") return OutputFormat::kBmp;
  if (lower == "spr") return OutputFormat::kSpr;
  if (lower == "png") return OutputFormat::kPng;
  if (lower == "gif") return OutputFormat::kGif;
  return std::nullopt;
}

}  // namespace limbrig::cli
