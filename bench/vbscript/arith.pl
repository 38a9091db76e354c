# A 5,000,000-iteration arithmetic loop.
use strict;
use warnings;
use Time::HiRes qw(time);

my $start = time;
my $x = 0;
for my $i (1 .. 5000000) {
    $x = ($x + $i * 3) % 1000003;
}
printf "%.6f %s\n", time - $start, $x;
