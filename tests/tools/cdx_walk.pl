#!/usr/bin/perl
# cdx_walk.pl - reads a CDX (or compact IDX) through Perl's XBase::Index, a
# reader independent of ours, so tests can compare what it sees.
#
#   cdx_walk.pl FILE.cdx             one line per tag: NAME<TAB>keylen<TAB>options<TAB>key<TAB>for
#   cdx_walk.pl [--binary] FILE TAG  one line per entry: recno<TAB>key as hex, full key length
#   cdx_walk.pl --check [--records=N] [--binary] FILE TAG
#                                    checks ascending (key, recno) order and, with --records,
#                                    that records 1..N each occur once; prints
#                                    "TAG: N keys, order ok" (exit 0) or "... FAILED" (exit 1)
#   cdx_walk.pl --idx [...] FILE.idx IDX    the single order of a compact IDX
#
# --binary: keys pad with zero bytes (numbers, dates, integers) instead of blanks.
# Exit status 2 when the file cannot be read.
use strict;
use warnings;
use Getopt::Long;
use XBase::Index;

my ($binary, $check, $records, $idx) = (0, 0, undef, 0);
GetOptions('binary' => \$binary, 'check' => \$check, 'records=i' => \$records, 'idx' => \$idx)
    or exit 2;
my ($file, $tag) = @ARGV;
defined $file or do { print STDERR "usage: $0 [--binary] [--check] FILE [TAG]\n"; exit 2 };

# XBase::cdx insists on a tag directory; a compact IDX has the same header and
# nodes without one, so this subclass reads the header as if it were a tag's.
package CompactIdx;
our @ISA = ('XBase::cdx');
sub read_header {
    my $self = shift;
    $self->{'tag'} = 'IDX';
    return $self->SUPER::read_header();
}
{ no warnings 'once'; *CompactIdx::Page::new = \&XBase::cdx::Page::new; }
package main;

sub open_order {
    my ($name) = @_;
    my $ix = $idx ? CompactIdx->new($file)
                  : XBase::Index->new($file, 'tag' => $name, 'type' => 'C');
    unless ($ix) {
        print STDERR "cannot open ", ($name // ''), " in $file: ", (XBase::Index->errstr // ''), "\n";
        exit 2;
    }
    return $ix;
}

if (!defined $tag) {
    my $dir = XBase::Index->new($file, 'type' => 'C') or do {
        print STDERR "cannot open $file: ", (XBase::Index->errstr // ''), "\n";
        exit 2;
    };
    for my $name ($dir->tags) {
        my $ix = open_order($name);
        printf "%s\t%d\t0x%02x\t%s\t%s\n", $name, $ix->{'key_length'}, $ix->{'index_options'},
            $ix->{'key_string'} // '', $ix->{'for_string'} // '';
    }
    exit 0;
}

my $ix = open_order($tag);
my $len = $ix->{'key_length'};
my $pad = $binary ? "\0" : ' ';
$ix->prepare_select or exit 2;

my ($n, $errors, $last, $lastRec) = (0, 0, undef, undef);
my %count;
while (my ($key, $rec) = $ix->fetch) {
    # Perl XBase drops the trailing pad of character keys; put it back.
    my $full = substr($key . ($pad x $len), 0, $len);
    $n++;
    if ($check) {
        if (defined $last) {
            my $c = $last cmp $full;
            if ($c > 0 || ($c == 0 && $lastRec >= $rec)) {
                $errors++;
                print STDERR "entry $n (record $rec) is out of order\n";
            }
        }
        ($last, $lastRec) = ($full, $rec);
        $count{$rec}++;
    } else {
        print $rec, "\t", unpack('H*', $full), "\n";
    }
}
exit 0 unless $check;

my $line = "$tag: $n keys";
if (defined $records) {
    my $missing = grep { !$count{$_} } 1 .. $records;
    my $twice = grep { $count{$_} > 1 } keys %count;
    if ($n != $records || $missing || $twice) {
        $errors++;
        $line .= " (expected $records; $missing missing, $twice repeated)";
    }
}
print $line, ($errors ? ", FAILED\n" : ", order ok\n");
exit($errors ? 1 : 0);
