# 1,000,000 property reads and writes on an object.
use strict;
use warnings;
use Time::HiRes qw(time);

package Obj;
sub new { return bless { value => 0 }, shift }
sub value { return $_[0]{value} }
sub set_value { $_[0]{value} = $_[1] }

package main;

my $obj = Obj->new;
my $start = time;
for my $i (1 .. 1000000) {
    $obj->set_value($obj->value + 1);
}
printf "%.6f %s\n", time - $start, $obj->value;
