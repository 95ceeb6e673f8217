#!/usr/bin/perl
# Prints a table as Perl XBase reads it, as UTF-8 TSV:
#   line 1: _DELETED and the field names
#   line 2: "-" and the field type letters
#   then one line per record, deleted ones included: the deletion flag (T/F)
#   and the values. Backslash escapes keep a record on one line
#   (\t \r \n \\); \N stands for a value Perl XBase returns as undef.
# usage: read_xbase.pl FILE.dbf [ENCODING]   (ENCODING of the text, cp1252 if left out)
use strict;
use warnings;
use XBase;
use Encode qw(decode);

my ($file, $encoding) = @ARGV;
die "usage: read_xbase.pl FILE [ENCODING]\n" unless defined $file;
$encoding = 'cp1252' unless defined $encoding;

my $table = XBase->new(name => $file) or die XBase->errstr;
my @names = $table->field_names;
my @types = $table->field_types;
binmode STDOUT, ':encoding(UTF-8)';
print join("\t", '_DELETED', @names), "\n";
print join("\t", '-', @types), "\n";

sub cell {
  my ($value, $type) = @_;
  return '\\N' unless defined $value;
  # Character and memo values are code page bytes; the rest is already text.
  $value = decode($encoding, $value) if $type =~ /^[CMV]$/;
  $value =~ s/\\/\\\\/g;
  $value =~ s/\t/\\t/g;
  $value =~ s/\r/\\r/g;
  $value =~ s/\n/\\n/g;
  return $value;
}

for my $i (0 .. $table->last_record) {
  my ($deleted, @values) = $table->get_record($i);
  die "record $i: " . $table->errstr . "\n" unless defined $deleted;
  my @cells = ($deleted ? 'T' : 'F');
  push @cells, cell($values[$_], $types[$_]) for 0 .. $#values;
  print join("\t", @cells), "\n";
}
$table->close;
