# Splitting 1 MB of text into lines and counting its words with index/substr.
use strict;
use warnings;
use Time::HiRes qw(time);

# The same text as the benchmark program makes: words "w<n>", twelve a line.
my $text = "";
for (my $i = 0; length($text) < 1000000; ++$i) {
    $text .= "w" . ($i * 7919 % 1000);
    $text .= ($i % 12 == 11) ? "\n" : " ";
}

my $start = time;
my @lines = split(/\n/, $text, -1);
my $n = 0;
for my $line (@lines) {
    my $p = 0;
    while ($p < length($line)) {
        my $q = index($line, " ", $p);
        $q = length($line) if $q < 0;
        my $w = substr($line, $p, $q - $p);
        $n++ if length($w) > 0;
        $p = $q + 1;
    }
}
printf "%.6f %s\n", time - $start, $n;
