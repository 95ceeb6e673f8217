#!/usr/bin/perl
# Writes a table with Perl XBase from UTF-8 TSV on standard input: one record
# a line, the deletion flag (T/F) first, then the values in field order, with
# the escapes of read_xbase.pl (\t \r \n \\, \N = no value). Text goes into
# the file as Windows-1252.
# usage: write_xbase.pl FILE.dbf dbt|fpt "NAME C 20, AMOUNT N 8 2, ..."
#   dbt: dBASE III table (0x83 with memos) and DBT memo file
#   fpt: FoxPro 2.x table (0xF5) and FPT memo file (Perl XBase uses 512-byte blocks)
use strict;
use warnings;
use XBase;
use Encode qw(encode decode);

my ($file, $kind, $fieldlist) = @ARGV;
die "usage: write_xbase.pl FILE dbt|fpt FIELDS\n" unless defined $fieldlist && $kind =~ /^(dbt|fpt)$/;
my (@names, @types, @lengths, @decimals);
for my $item (split /\s*,\s*/, $fieldlist) {
  my ($name, $type, $length, $dec) = split ' ', $item;
  push @names, $name;
  push @types, $type;
  push @lengths, $length;
  push @decimals, $dec || 0;
}
(my $memo = $file) =~ s/\.dbf$/.$kind/i;
unlink $file, $memo;
my %options = (name => $file, field_names => \@names, field_types => \@types,
               field_lengths => \@lengths, field_decimals => \@decimals);
if ($kind eq 'fpt') {
  $options{memofile} = $memo;
  $options{codepage} = 3;   # Windows-1252
} else {
  $options{version} = 3;
}
my $table = XBase->create(%options) or die XBase->errstr;

sub unescape {
  my $v = shift;
  return undef if $v eq '\\N';
  $v =~ s/\\(.)/$1 eq 't' ? "\t" : $1 eq 'r' ? "\r" : $1 eq 'n' ? "\n" : $1/ge;
  return $v;
}

binmode STDIN, ':encoding(UTF-8)';
my $n = 0;
while (my $line = <STDIN>) {
  chomp $line;
  next if $line eq '';
  my ($deleted, @values) = map { unescape($_) } split /\t/, $line, -1;
  for my $i (0 .. $#values) {
    next unless defined $values[$i];
    if ($types[$i] =~ /^[CM]$/) {
      $values[$i] = encode('cp1252', $values[$i], Encode::FB_CROAK);
    } elsif ($types[$i] eq 'L') {
      # Perl XBase takes a logical as Perl truth: the string "F" would be true.
      $values[$i] = $values[$i] =~ /^[TtYy]$/ ? 1 : 0;
    }
  }
  $table->set_record($n, @values) or die "record $n: " . $table->errstr;
  $table->delete_record($n) if $deleted eq 'T';
  $n++;
}
$table->close;
