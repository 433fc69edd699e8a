#!/bin/bash
# Composes the golden Norma 19 files field by field from the record tables (162 characters
# and CR LF per record, Windows-1252 bytes). Run it from anywhere; it writes beside itself.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")"

izq() { printf '%-*.*s' "$2" "$2" "$1"; }   # text from the left, filled or cut to the width
cer() { printf '%0*d' "$2" "$1"; }           # number zero-filled to the width
bl() { printf '%*s' "$1" ''; }               # blanks
fin() { printf '\r\n'; }
# Amount cell: the label cut to leave one blank, the value right-aligned in 40.
celda() { local v="$2"; local sitio=$((40 - ${#v})); printf '%-*.*s%s' "$sitio" "$((sitio - 1))" "$1" "$v"; }

ENTIDAD=2100
OFICINA=0001
CUENTA=21000001230200012345
CONFECCION=150326
CARGO=200326

cabeceras() { # cif ordenante
    izq 5180 4; izq "$1" 9; cer 1 3; izq $CONFECCION 6; bl 6; izq "$2" 40; bl 20
    izq $ENTIDAD 4; izq $OFICINA 4; bl 66; fin
    izq 5380 4; izq "$1" 9; cer 1 3; izq $CONFECCION 6; izq $CARGO 6; izq "$2" 40
    izq $CUENTA 20; bl 8; izq 01 2; bl 64; fin
}
totales() { # cif importe recibos registros
    izq 5880 4; izq "$1" 9; cer 1 3; bl 72; cer "$2" 10; bl 6; cer "$3" 10; cer $(($4 + 2)) 10; bl 38; fin
    izq 5980 4; izq "$1" 9; cer 1 3; bl 52; izq 0001 4; bl 16; cer "$2" 10; bl 6; cer "$3" 10
    cer $(($4 + 4)) 10; bl 38; fin
}
individual() { # cif referencia nombre banco agencia dc cuenta centimos concepto
    izq 5680 4; izq "$1" 9; cer 1 3; izq "$2" 12; izq "$3" 40; izq "$4" 4; izq "$5" 4; izq "$6" 2
    izq "$7" 10; cer "$8" 10; bl 16; izq "$9" 40; bl 8; fin
}
opcional() { # codigo cif referencia celda celda celda
    izq "$1" 4; izq "$2" 9; cer 1 3; izq "$3" 12; izq "$4" 40; izq "$5" 40; izq "$6" 40; bl 14; fin
}
# A detailed receipt: cells c[1..16] read row by row (row 1 left, row 1 right, ...).
detallado() { # cif referencia nombre banco agencia dc cuenta centimos
    individual "$1" "$2" "$3" "$4" "$5" "$6" "$7" "$8" "${c[1]}"
    opcional 5681 "$1" "$2" "${c[2]}" "${c[3]}" "${c[4]}"
    opcional 5682 "$1" "$2" "${c[5]}" "${c[6]}" "${c[7]}"
    opcional 5683 "$1" "$2" "${c[8]}" "${c[9]}" "${c[10]}"
    opcional 5684 "$1" "$2" "${c[11]}" "${c[12]}" "${c[13]}"
    opcional 5685 "$1" "$2" "${c[14]}" "${c[15]}" "${c[16]}"
}
# Index of the cell at row r, column k (0 left, 1 right).
en() { echo $((($1 - 1) * 2 + $2 + 1)); }
# A new grid of blank cells with the ordering party in row 1 left: the name from position
# 1, a blank at 30, the tax identifier in capitals at 31 to 39, a blank at 40.
nuevas() { # name, tax identifier
    c=()
    for i in $(seq 1 16); do c[$i]=$(bl 40); done
    c[$(en 1 0)]="$(izq "$1" 29) $2 "
}

NOMBRE=$'MU\xd1OZ \x80UROS SL'   # MUÑOZ €UROS SL
REF=X12345670000                 # X1234567 and zeros

# One invoice, plain: 5.67, control digits stored blank, the default concept.
{
    cabeceras B12345678 "ASESORIA LOPEZ SL"
    individual B12345678 $REF "$NOMBRE" 0049 1500 '**' 0123456789 567 "SEGUN FACTURA NUM. 00057"
    totales B12345678 567 1 1
} > plano_una.dat

# The same invoice, detailed: a tax identifier typed in small letters over a 16-character
# name, a fee line whose concept is cut, and the one line left of two on one date.
nuevas 'ASESORIA GIL SLU' G12345678
c[$(en 2 0)]=$(izq 'FAC: 00057 FEC: 10/03/26 CIF: X1234567' 40)
c[$(en 3 0)]=$(celda 'Honorarios de asesoramiento fiscal del primer trimestre' '80,00')
c[$(en 4 0)]=$(celda 'Gastos de correo' '20,00')
c[$(en 5 1)]=$(celda 'BASE IMPONIBLE ' '100,00')
c[$(en 6 1)]=$(celda '21% IVA ' '21,00')
c[$(en 7 1)]=$(celda '15% IRPF ' '15,00')
c[$(en 8 1)]=$(celda 'LIQUIDO ' '106,00')
{
    cabeceras g12345678 "ASESORIA GIL SLU"
    detallado g12345678 $REF "$NOMBRE" 0049 1500 '**' 0123456789 10600
    totales g12345678 10600 1 6
} > detallado_una.dat

# Ten lines fill rows 3 to 8 on the left and rows 1 to 4 on the right.
nuevas 'ASESORIA GIL SLU' G12345678
c[$(en 2 0)]=$(izq 'FAC: 00061 FEC: 10/03/26 CIF: 12345678Z' 40)
for n in $(seq 1 6); do c[$(en $((n + 2)) 0)]=$(celda "Linea $n" "$n,00"); done
for n in $(seq 7 10); do c[$(en $((n - 6)) 1)]=$(celda "Linea $n" "$n,00"); done
c[$(en 5 1)]=$(celda 'BASE IMPONIBLE ' '55,00')
c[$(en 6 1)]=$(celda '21% IVA ' '11,55')
c[$(en 7 1)]=$(celda '0% IRPF ' '0,00')
c[$(en 8 1)]=$(celda 'LIQUIDO ' '66,55')
{
    cabeceras g12345678 "ASESORIA GIL SLU"
    detallado g12345678 12345678Z000 'ROSA DIEZ' 2085 0101 12 9876543210 6655
    totales g12345678 6655 1 6
} > detallado_diez.dat

# Detailed format, three receipts that get one plain record each: eleven lines, no line,
# and a net amount of zero.
{
    cabeceras g12345678 "ASESORIA GIL SLU"
    individual g12345678 12345678Z000 'ROSA DIEZ' 2085 0101 12 9876543210 1100 "SEGUN FACTURA NUM. 00058"
    individual g12345678 12345678Z000 'ROSA DIEZ' 2085 0101 12 9876543210 2550 "SEGUN FACTURA NUM. 00059"
    individual g12345678 12345678Z000 'ROSA DIEZ' 2085 0101 12 9876543210 0 "SEGUN FACTURA NUM. 00060"
    totales g12345678 3650 3 3
} > detallado_sin_celdas.dat

# A detailed receipt whose VAT rate holds no value: its label begins with "% IVA ". Control
# characters of the lines' texts (a manual line break U+000B, U+0001, CR LF) are blanks.
nuevas 'ASESORIA GIL SLU' G12345678
c[$(en 2 0)]=$(izq 'FAC: 00062 FEC: 10/03/26 CIF: 12345678Z' 40)
c[$(en 3 0)]=$(celda 'Cierre anual' '60,00')
c[$(en 4 0)]=$(celda 'Nota pegada' '25,00')
c[$(en 5 0)]=$(celda 'Fra.  57' '15,00')
c[$(en 5 1)]=$(celda 'BASE IMPONIBLE ' '100,00')
c[$(en 6 1)]=$(celda '% IVA ' '0,00')
c[$(en 7 1)]=$(celda '15% IRPF ' '15,00')
c[$(en 8 1)]=$(celda 'LIQUIDO ' '85,00')
{
    cabeceras g12345678 "ASESORIA GIL SLU"
    detallado g12345678 12345678Z000 'ROSA DIEZ' 2085 0101 12 9876543210 8500
    totales g12345678 8500 1 6
} > detallado_sin_tipo.dat
