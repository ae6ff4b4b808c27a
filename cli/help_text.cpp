#include "cli/help_text.h"

namespace limbrig::cli {

std::string_view UsageText() {
  return "Usage: limbrig-render [OPTIONS] GAME_FOLDER BREED_OR_MONIKER OUTPUT\n"
         "       limbrig-render --batch FILE|-\n"
         "       limbrig-render --list GAME_FOLDER [--json]\n"
         "       limbrig-render --sample-game | --help | -h | --version\n";
}

std::string_view HelpText() {
  return R"help(Usage: limbrig-render [OPTIONS] GAME_FOLDER BREED_OR_MONIKER OUTPUT
       limbrig-render --batch FILE|-
       limbrig-render --list GAME_FOLDER [--json]
       limbrig-render --sample-game | --help | -h | --version

Builds the picture of one creature from a game folder, as the window's Create command does,
and writes it to OUTPUT. The extension of OUTPUT (any letter case) chooses the file type,
unless --format names one:
  .bmp   a Windows bitmap, byte for byte what the window's Save writes
  .spr   a one-image sprite file in the game's own layout
  .png   an 8-bit indexed PNG with the game palette; palette index 0 is transparent
  .gif   a GIF with the game palette as its colour table; palette index 0 is transparent
OUTPUT "-" writes the file to standard output (--format is needed then); the lines about the
picture then go to standard error.

GAME_FOLDER       the game's installation folder, as typed into Game Path
                  (C:\Progra~1\Creatu~1 is looked up under the Wine prefix)
BREED_OR_MONIKER  a breed digit 0 to 9, or the four-character moniker of one creature

Options (they come before GAME_FOLDER; "--" ends them; each may repeat, the last one for a
part wins; --option=value works as well as --option value):
  --female            a female creature (default: male)
                        limbrig-render --female GAME 2 norn.png
  --species S         0 to 3, or norn or grendel (default: 0, norn)
                        limbrig-render --species grendel GAME 1 grendel.png
  --age A             baby, child, adolescent, adult or senior, or the age number
                      0, 1, 2, 3 or 6 (default: adult)
                        limbrig-render --age baby GAME 0 baby.png
  --pose PART=N       the pose of PART: 0 to 25 for the head (13 to 25 with closed eyes),
                      0 to 9 for the other parts; 0-3 face one way, 4-7 the other,
                      8 the viewer, 9 away (default: 8)
                        limbrig-render --pose body=2 --pose head=15 GAME 2 side.png
  --adjust PART=DX,DY shift PART and the parts below it by DX, DY pixels (default: 0,0)
                        limbrig-render --adjust left-arm=3,-2 GAME 2 wave.bmp
  --hide PART         leave PART out of the picture; it still counts for the size
                        limbrig-render --hide left-arm --hide right-arm GAME 2 out.png
  --trim PART=C       remove the edge pixels of palette index C from PART (default: 0, none)
                        limbrig-render --trim head=12 GAME 2 trimmed.png
  --scale N           write every pixel as an N x N block, N = 1 to 16 (default: 1); the
                      size line still gives the picture's size before scaling
                        limbrig-render --scale 4 GAME 2 big.png
  --format F          png, bmp, spr or gif: the file type, whatever OUTPUT's name (needed
                      for OUTPUT "-")
                        limbrig-render --format gif GAME 2 - > norn.gif
  --strict            when nothing is drawn ("(No image)"), or a cell of a sheet or a frame
                      of an animation draws nothing, write no file and exit with 3
                        limbrig-render --strict GAME 7 maybe.png || echo "nothing drawn"
  --sheet KIND        several figures side by side in one picture, each drawn as its own
                      render with every other option applied, aligned so that the body
                      lies at the same place in every cell; cells are as large as the
                      largest figure and 4 transparent pixels apart. KIND is one of
                        poses   every part in pose K, K = 0 to 9 (the head open-eyed)
                        heads   the head in poses 0 to 25, the rest as given
                        ages    baby, child, adolescent, adult and senior
                        breeds  the breeds 0 to 9 with files of their own in this game
                                folder (a breed digit, not a moniker)
                      One line per cell follows the size line, for labelling the cells:
                        Cell 3 at 300,0 size 96×91: pose 3 (Image: 60×85)
                      (its number from 0, its place and size in the sheet, what it shows
                      and that figure's own size, or "(No image)" for a figure that draws
                      nothing; before scaling). As .spr, a sheet is a sprite file with
                      one frame per cell, frame N being cell N, and its lines read
                      "Frame N size W×H: ...". --joints marks every cell; --explain is
                      for one figure only.
                        limbrig-render --sheet poses GAME 2 poses.png
  --columns N         wrap a sheet's cells into rows of N (default: all in one row); a
                      .spr sheet holds frames, not rows, and ignores it
                        limbrig-render --columns 13 --sheet heads GAME 2 heads.png
  --animate KIND      an animated GIF of the same kinds as --sheet, one frame per cell,
                      aligned as sheet cells, looping forever, each frame cleared to
                      transparent before the next; OUTPUT must be a GIF
                        limbrig-render --animate poses GAME 2 turn.gif
  --frame-ms MS       how long each frame of --animate shows, 10 to 655350 milliseconds
                      (default: 200), rounded to the nearest hundredth of a second
                        limbrig-render --frame-ms 120 --animate heads GAME 2 blink.gif
  --explain           after the size line, tell for each part the attachment file and line
                      (lines counted from 1) that the fallback search took, the sprite file
                      and frame, the part's position and size on the canvas and its joint
                      points: its own joint and where the parts below it join
                        limbrig-render --explain --age child GAME 1 child.png
  --json              with --explain: one JSON document on one line in place of the size
                      line and the text (a batch gives one document per line)
                        limbrig-render --explain --json GAME ABCD abcd.png
  --joints            draw the joint points over the figure: each part's own joint as a
                      plus in palette index 188 (lime green), the points where its children
                      join as a hollow 5x5 square in index 151 (deep pink); a joint on its
                      parent's point shows as a plus over a square. Hidden parts show none
                      of their points; marks are cut at the picture's edge
                        limbrig-render --joints --pose body=2 GAME 2 joints.png
  --list GAME_FOLDER  say what the game folder holds, with the same file lookup as a
                      render: every breed code (species, sex, age, breed) with at least one
                      file of its own and how complete it is ("complete": all 12 parts have
                      their own attachment and sprite files; "complete with fallback": all
                      12 are drawn, some from other codes; "incomplete": some are not
                      drawn), each part without files of its own with the files the
                      fallback search takes; then every creature by moniker with its sprite
                      file, its genome and the genome's breed of head, body, arms and legs.
                      With --json, the same as one indented JSON document.
                        limbrig-render --list 'C:\Progra~1\Creatu~1'
                        limbrig-render --list GAME --json > inventory.json
  --batch FILE        run every line of FILE (of standard input for "-") as one render:
                      the words of the command line above without "limbrig-render". Blanks
                      separate words; single quotes keep everything up to the next single
                      quote; double quotes group too, and inside them \" is a double quote
                      and \\ one backslash; outside quotes a backslash is an ordinary
                      character, so a Windows path such as C:\Progra~1\Creatu~1 needs no
                      quotes. Nothing is expanded. Blank lines and lines starting with # are
                      skipped; a failing line is reported as "line N: ..." and the others
                      still run. So is a line longer than 1 MiB, with more than 4096 words or
                      with a NUL byte; a line that is both (as in /dev/zero or a binary
                      file) shows the input is no text, and reading stops there. A line is
                      one render: --list, --help, --version, --sample-game and --batch
                      run on their own, not in a line.
                        limbrig-render --batch renders.txt
                        make-lines | limbrig-render --batch -
                      where renders.txt holds lines such as
                        --age child --pose head=4 C:\Progra~1\Creatu~1 ABCD child.png
                        --female "C:\Program Files\Creatures" 3 "female \"3\".png"
  --sample-game       print the folder of the sample game that comes with Limbrig, to try
                      it out:  limbrig-render "$(limbrig-render --sample-game)" 2 norn.png
  --help, -h          show this page (anywhere on the line)
  --version           show the version (anywhere on the line)

PART is a number 1 to 12, a file letter A to L, or a name in any letter case with blanks or
hyphens: head, body, left-hip, left-leg, left-foot, right-hip, right-leg, right-foot,
left-shoulder, left-arm, right-shoulder, right-arm.

On success the size of the picture is printed ("Image: 96×121", or "(No image)" when
nothing was found to draw) and the exit status is 0. A picture that draws nothing is
written as one transparent pixel (a 0 x 0 bitmap or sprite frame); an animation or a sprite
file whose cells all draw nothing holds one such frame per cell. A message of the Create command
(a wrong game folder, an invalid pose, a bad breed or moniker, a creature without sprites
or genetic code) is printed as "TITLE: TEXT", exits with 1 and writes nothing; so does a
file that cannot be written, and an older file of that name is kept. Damaged game files,
and game files and folders that are there but cannot be read, are reported as warnings and
the picture is made without them. Usage errors exit with 2.
A picture (a sheet or an animation as a whole, after scaling) wider or higher than 32767
pixels or of more than 67108864 pixels is refused with "Image too large" and exit status 1.
Any command whose standard output cannot take what it prints (a full disk) exits with 1.
)help";
}

}  // namespace limbrig::cli
