# Recursive Fibonacci(25).
use strict;
use warnings;
use Time::HiRes qw(time);

sub fib {
    my ($n) = @_;
    if ($n < 2) {
        return $n;
    } else {
        return fib($n - 1) + fib($n - 2);
    }
}

my $start = time;
my $f = fib(25);
printf "%.6f %s\n", time - $start, $f;
