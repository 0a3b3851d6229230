#!/usr/bin/perl
# Writes the spreadsheets the import tests read, in the old binary .xls
# format: make_payroll_xls.pl FOLDER
#   folha_mista.xls  the cell kinds an operator's file holds: a CPF typed with
#                    its mask, a CPF stored as a number (one that lost its
#                    leading zero), an amount typed as text with the decimal
#                    comma, formulas (one with a stored result, one with an
#                    error), an accented name, an amount of three decimals,
#                    and a blank row that ends the list;
#   folha_ok.xls     three consistent rows.
use strict;
use warnings;
use utf8;
use Spreadsheet::WriteExcel;

my $folder = shift @ARGV or die "usage: $0 FOLDER\n";

# Each cell is [kind, content]: 's' text, 'n' number, or 'f' formula with
# its stored result; a row index with no cells stays blank.
sub cell {
    my ($sheet, $row, $col, $cell) = @_;
    my ($kind, $content, $result) = @$cell;
    if    ($kind eq 's') { $sheet->write_string($row, $col, $content); }
    elsif ($kind eq 'n') { $sheet->write_number($row, $col, $content); }
    else                 { $sheet->write_formula($row, $col, $content, undef, $result); }
}

sub workbook {
    my ($name, @rows) = @_;
    my $book  = Spreadsheet::WriteExcel->new("$folder/$name") or die "$name: $!\n";
    my $sheet = $book->add_worksheet('Folha');
    my @heading = (['s', 'Nome'], ['s', 'CPF'], ['s', 'Valor']);
    unshift @rows, \@heading;
    for my $r (0 .. $#rows) {
        next unless $rows[$r];
        cell($sheet, $r, $_, $rows[$r][$_]) for 0 .. $#{ $rows[$r] };
    }
    $book->close() or die "$name: $!\n";
}

my @jose  = (['s', 'JOSÉ DA SILVA'], ['s', '529.982.247-25'], ['n', 1500.5]);
my @maria = (['s', 'MARIA SOUZA'], ['n', 11144477735], ['s', '1.234,56']);

workbook('folha_mista.xls',
    \@jose,
    [['s', '  MARIA SOUZA  '], $maria[1], $maria[2]],
    [['s', 'ANA LIMA'], ['n', 1234567890], ['f', '=1000+234.567', 1234.567]],
    [['s', 'PEDRO ALVES'], ['s', '390.533.447-05'], ['f', '=1/0', '#DIV/0!']],
    [['s', 'CARLOS'], ['s', '123.456.789-09'], ['n', 10.005]],
    undef,    # the blank row that ends the list
    [['s', 'DEPOIS DO FIM'], ['s', '987.654.321-00'], ['n', 99]]);

workbook('folha_ok.xls',
    \@jose,
    \@maria,
    [['s', 'ANA LIMA'], ['n', 1234567890], ['n', 1234.567]]);
