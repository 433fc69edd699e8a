#!/bin/bash
# Composes the golden journal import files ("ASIENTOS.TXT") field by field from the record
# layout: 287 characters and CR LF per line, Windows-1252 bytes. Pesetas are worked out by
# hand in the comments (amount × 166.386, whole, halves to even). Run it from anywhere; it
# writes beside itself.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")"

izq() { printf '%-*.*s' "$2" "$2" "$1"; } # from the left, filled or cut
der() { printf '%*s' "$2" "$1"; }         # right-aligned
bl() { printf '%*s' "$1" ''; }
FECHA=20261221

# asiento subcuenta contrapartida debePts concepto haberPts factura basePts tipo debe haber base
registro() {
    der "$1" 6; izq $FECHA 8; izq "$2" 12; izq "$3" 12; der "$4" 16; izq "$5" 25; der "$6" 16
    der "$7" 8; der "$8" 16; der "$9" 5; der 0.00 5; bl 20; der 0 6; bl 1; der 0 6
    der 0.00 16; der 0.00 16; der 0.00 16; bl 11; der 0.00 16; izq 2 1
    der "${10}" 16; der "${11}" 16; der "${12}" 16; bl 1; printf '\r\n'
}

# The worked example: a debit of 118 to 430/000123, a sale of 100 and its VAT of 18.
#   118 × 166.386 = 19633.548 → 19634;  100 → 16638.6 → 16639;  18 → 2994.948 → 2995
ejemplo() { # rate as written
    registro 1 43000123 '' 19634.00 'N/Fra. 57' 0.00 '' 0.00 0.00 118.00 0.00 0.00
    registro 1 70000000 '' 0.00 'N/Fra. 57' 16639.00 '' 0.00 0.00 0.00 100.00 0.00
    registro 1 47700000 70000000 0.00 'N/Fra. 57' 2995.00 57 16639.00 "$1" 0.00 18.00 100.00
}
ejemplo 18.00 > asiento_tipo18.txt
ejemplo 07.00 > asiento_tipo7.txt
ejemplo 21.00 > asiento_tipo21.txt

# Rate 10.5 and the edge cases of the layout:
#   21 → 3494.106 → 3494;  12.5 → 2079.825 → 2080;  -1180 → -196335.48 → -196335;
#   5 → 831.93 → 832;  200 → 33277.2 → 33277
{
    # A VAT line before any sales line: blank counterpart, invoice 0, base 0.00.
    registro 1 47700005 '' 0.00 'IVA sin ventas' 3494.00 0 0.00 10.50 0.00 21.00 0.00
    # Account 43 completed to 4300; subaccount 12345 keeps its last four digits; a 30-character
    # description cut to 25 (with ñ, byte F1).
    registro 2 43002345 '' 2080.00 $'Factura de la se\xf1ora Pe\xf1a' 0.00 '' 0.00 0.00 12.50 0.00 0.00
    # 7050 is not a sales account; an empty description; a negative amount.
    registro 2 70500123 '' 0.00 '' -196335.00 '' 0.00 0.00 0.00 -1180.00 0.00
    # 4720 is not a VAT account.
    registro 2 47200000 '' 832.00 'Gastos' 0.00 '' 0.00 0.00 5.00 0.00 0.00
    # A sales line whose trimmed description has no blank: its own last word is the invoice
    # number; the concept keeps the description as written.
    registro 3 70000001 '' 0.00 '  1234 ' 33277.00 '' 0.00 0.00 0.00 200.00 0.00
    # A VAT line of the next entry takes that sales line.
    registro 4 47700000 70000001 0.00 'IVA' 3494.00 1234 33277.00 10.50 0.00 21.00 200.00
} > asiento_casos.txt

# Control characters of the texts as blanks, and subaccounts of more than twelve digits,
# at rate 18: a description with CR LF, one with a tab (the sales line's invoice number is
# the word after it), one ending in a manual line break (U+000B); an account holding a line
# feed; subaccounts of 13 and 20 digits keep their last four.
{
    registro 5 43000123 '' 19634.00 'Fra.  57' 0.00 '' 0.00 0.00 118.00 0.00 0.00
    registro 5 70000001 '' 0.00 'N/Fra. 58' 16639.00 '' 0.00 0.00 0.00 100.00 0.00
    registro 5 47700000 70000001 0.00 'IVA ' 2995.00 58 16639.00 18.00 0.00 18.00 100.00
    registro 5 '4 3 0000' '' 0.00 'Ajuste' 0.00 '' 0.00 0.00 0.00 0.00 0.00
} > asiento_controles.txt
