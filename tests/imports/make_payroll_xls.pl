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

sub heading {
    my ($sheet) = @_;
    $sheet->write_string(0, 0, 'Nome');
    $sheet->write_string(0, 1, 'CPF');
    $sheet->write_string(0, 2, 'Valor');
}

{
    my $book  = Spreadsheet::WriteExcel->new("$folder/folha_mista.xls") or die "folha_mista.xls: $!\n";
    my $sheet = $book->add_worksheet('Folha');
    heading($sheet);
    $sheet->write_string(1, 0, 'JOSÉ DA SILVA');
    $sheet->write_string(1, 1, '529.982.247-25');
    $sheet->write_number(1, 2, 1500.5);
    $sheet->write_string(2, 0, '  MARIA SOUZA  ');
    $sheet->write_number(2, 1, 11144477735);
    $sheet->write_string(2, 2, '1.234,56');
    $sheet->write_string(3, 0, 'ANA LIMA');
    $sheet->write_number(3, 1, 1234567890);
    $sheet->write_formula(3, 2, '=1000+234.567', undef, 1234.567);
    $sheet->write_string(4, 0, 'PEDRO ALVES');
    $sheet->write_string(4, 1, '390.533.447-05');
    $sheet->write_formula(4, 2, '=1/0', undef, '#DIV/0!');
    $sheet->write_string(5, 0, 'CARLOS');
    $sheet->write_string(5, 1, '123.456.789-09');
    $sheet->write_number(5, 2, 10.005);
    # Row 7 is blank: the list ends there.
    $sheet->write_string(7, 0, 'DEPOIS DO FIM');
    $sheet->write_string(7, 1, '987.654.321-00');
    $sheet->write_number(7, 2, 99);
    $book->close() or die "folha_mista.xls: $!\n";
}

{
    my $book  = Spreadsheet::WriteExcel->new("$folder/folha_ok.xls") or die "folha_ok.xls: $!\n";
    my $sheet = $book->add_worksheet('Folha');
    heading($sheet);
    $sheet->write_string(1, 0, 'JOSÉ DA SILVA');
    $sheet->write_string(1, 1, '529.982.247-25');
    $sheet->write_number(1, 2, 1500.5);
    $sheet->write_string(2, 0, 'MARIA SOUZA');
    $sheet->write_number(2, 1, 11144477735);
    $sheet->write_string(2, 2, '1.234,56');
    $sheet->write_string(3, 0, 'ANA LIMA');
    $sheet->write_number(3, 1, 1234567890);
    $sheet->write_number(3, 2, 1234.567);
    $book->close() or die "folha_ok.xls: $!\n";
}
