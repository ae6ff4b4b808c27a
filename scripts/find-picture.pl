#!/usr/bin/perl
# Finds a picture on a screenshot, pixel for pixel.
#
#   perl scripts/find-picture.pl SCREEN.rgb WIDTH PICTURE.rgba PICTURE_WIDTH PICTURE_HEIGHT
#
# SCREEN.rgb holds the screenshot as 8-bit RGB bytes, WIDTH pixels a row; PICTURE.rgba the
# picture as 8-bit RGBA bytes (ImageMagick: convert FILE -depth 8 rgb:OUT, rgba:OUT). A
# transparent pixel of the picture matches whatever lies under it, every other pixel only its
# own colour, and the transparent pixels must all show one colour, the background of the place
# the picture is drawn in. Prints "found at X,Y" and ends with 0 when the picture is there;
# otherwise prints "not found" and ends with 1.
use strict;
use warnings;

my ($screen_file, $width, $picture_file, $pw, $ph) = @ARGV;
die "usage: find-picture.pl SCREEN.rgb WIDTH PICTURE.rgba PICTURE_WIDTH PICTURE_HEIGHT\n"
  unless defined $ph;

sub slurp {
  my ($name) = @_;
  open(my $in, '<:raw', $name) or die "find-picture.pl: $name: $!\n";
  local $/;
  my $bytes = <$in>;
  close($in);
  return $bytes;
}

my $screen = slurp($screen_file);
my $picture = slurp($picture_file);
die "find-picture.pl: the picture is not ${pw}x${ph}\n" if length($picture) != $pw * $ph * 4;
my $height = int(length($screen) / ($width * 3));

# One regular expression a row: the opaque pixels' bytes, and any three bytes for the others.
my @rows;
my $opaque = 0;
for my $y (0 .. $ph - 1) {
  my $pattern = '';
  for my $x (0 .. $pw - 1) {
    my ($r, $g, $b, $a) = unpack('C4', substr($picture, ($y * $pw + $x) * 4, 4));
    if ($a == 0) {
      $pattern .= '[\x00-\xff]{3}';
    } else {
      $pattern .= quotemeta(pack('C3', $r, $g, $b));
      ++$opaque;
    }
  }
  push @rows, qr/\G$pattern/;
}
die "find-picture.pl: the picture has no opaque pixel\n" if $opaque == 0;

sub row_of { my ($y) = @_; return substr($screen, $y * $width * 3, $width * 3); }

# The colour under every transparent pixel at X, Y, or undef when they differ.
sub background_at {
  my ($x, $y) = @_;
  my $seen;
  for my $py (0 .. $ph - 1) {
    for my $px (0 .. $pw - 1) {
      next if unpack('C', substr($picture, ($py * $pw + $px) * 4 + 3, 1)) != 0;
      my $colour = substr($screen, (($y + $py) * $width + $x + $px) * 3, 3);
      $seen //= $colour;
      return undef if $colour ne $seen;
    }
  }
  return $seen // '';
}

for my $y (0 .. $height - $ph) {
  my $row = row_of($y);
  for my $x (0 .. $width - $pw) {
    pos($row) = $x * 3;
    next unless $row =~ $rows[0];
    my $all = 1;
    for my $py (1 .. $ph - 1) {
      my $next = row_of($y + $py);
      pos($next) = $x * 3;
      if ($next !~ $rows[$py]) { $all = 0; last; }
    }
    if ($all && defined background_at($x, $y)) {
      print "found at $x,$y\n";
      exit 0;
    }
  }
}
print "not found\n";
exit 1;
