# Building 100,000 strings and joining them.
use strict;
use warnings;
use Time::HiRes qw(time);

my $start = time;
my @a;
$#a = 99999;
for my $i (0 .. 99999) {
    $a[$i] = "item" . $i;
}
my $n = length(join(",", @a));
printf "%.6f %s\n", time - $start, $n;
