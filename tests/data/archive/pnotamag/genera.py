#!/usr/bin/env python3
# Writes the warehouse-journal and bill-of-materials fixture files from their layouts, byte by
# byte, independently of the program's record tables. Run it from this folder.
import struct

def s(cap, t):  # a length byte, then cap bytes (Windows-1252), zeros past the length
    b = t.encode('cp1252')
    return bytes([len(b)]) + b + bytes(cap - len(b))

def movimento(num, tipo, g, m, a, qta, imp, cst, sc, prod1, prod2, prod3, prod0, cli1, cli2, cli3,
              unmis, prov, cap, zona, nuovo, codart, numdoc, nome, citta, descr, stato=b'N'):
    r = struct.pack('<iHHHHdddd', num, tipo, g, m, a, qta, imp, cst, sc)
    r += struct.pack('<7i', prod1, prod2, prod3, prod0, cli1, cli2, cli3)
    r += s(2, unmis) + s(2, prov) + s(5, cap) + s(5, zona) + bytes([nuovo])
    r += s(15, codart) + s(10, numdoc) + s(48, nome) + s(22, citta) + s(72, descr)
    r += bytes(31) + stato
    assert len(r) == 295, len(r)
    return r

def iniziale():
    return movimento(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', 0, '', '', '', '', '')

uno = movimento(1, 4, 17, 3, 2025, 2.5, 12.75, 8.125, 10.0, 11, 12, 13, 10, 21, 22, 23,
                'pz', 'MI', '20121', 'Z1', 1, 'ART-001', 'F12/A', 'Rossi Mario S.r.l.', 'Milano',
                'Vite M6 à testa')
open('PnotaMag.a25', 'wb').write(iniziale() + uno)

# The older 195-byte journal of 2003 and the journal its conversion gives.
def vecchio(num, codart, tipo, numdoc, nome, g, m, a, qta, imp, cst, cats, citta, prov, cap, zona, nuovo, stato):
    r = struct.pack('<i', num) + s(15, codart) + struct.pack('<H', tipo) + s(10, numdoc) + s(48, nome)
    r += struct.pack('<HHHddd', g, m, a, qta, imp, cst) + struct.pack('<7i', *cats)
    r += s(22, citta) + s(2, prov) + s(5, cap) + s(5, zona) + bytes([nuovo]) + b'\x77' * 15 + stato
    assert len(r) == 195, len(r)
    return r

v = [
    vecchio(0, '', 0, '', '', 0, 0, 0, 0, 0, 0, [0] * 7, '', '', '', '', 0, b'N'),
    vecchio(1, 'ART-001', 3, '45', 'Bianchi', 2, 5, 2003, 4.0, 3.5, 2.25, [1, 2, 3, 4, 5, 6, 7],
            'Pavia', 'PV', '27100', 'Z9', 1, b'N'),
    vecchio(2, 'OLD-9', 0, 'B7', 'Verdi & C.', 9, 6, 2003, -1.5, 0, 7.0, [0, 0, 0, 0, 0, 0, 0],
            '', '', '', '', 0, b'A'),
]
open('PnotaMag.03', 'wb').write(b''.join(v))
nuovo = [
    iniziale(),
    movimento(1, 3, 2, 5, 2003, 4.0, 3.5, 2.25, 0.0, 1, 2, 3, 4, 5, 6, 7, 'pz', 'PV', '27100', 'Z9', 1,
              'ART-001', '45', 'Bianchi', 'Pavia', 'Vite M6'),
    movimento(2, 0, 9, 6, 2003, -1.5, 0, 7.0, 0.0, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', 0,
              'OLD-9', 'B7', 'Verdi & C.', '', '???', stato=b'A'),
]
open('PnotaMag.a03.atteso', 'wb').write(b''.join(nuovo))

# Bills of materials: the older pair of items archive 0 and the ".DTT" its conversion gives.
N = 99999999
def dist_vecchia(cod, q, sf, c, descr, um, succ, art, comp, stato):
    r = s(15, cod) + struct.pack('<ddd', q, sf, c) + s(27, descr) + s(2, um) + b'\x55' * 29
    r += struct.pack('<iii', succ, art, comp) + stato + b'\x55' * 7
    assert len(r) == 120, len(r)
    return r

def dist(cod, q, sf, c, pz, um, descr, rif, succ, art, comp, stato):
    r = s(15, cod) + struct.pack('<ffff', q, sf, c, pz) + s(2, um) + s(60, descr) + bytes([rif])
    r += bytes(15) + struct.pack('<iii', succ, art, comp) + stato
    assert len(r) == 125, len(r)
    return r

vecchi = [
    ('', 0, 0, 0, '', '', 3, N, N, b'V'),
    ('VITE', 2.0, 5.0, 0.1, 'Vite M6', 'pz', 2, 7, 5, b'N'),
    ('DADO', 4.0, 0.0, 0.05, 'Dado zincato con rondella', 'pz', N, 8, 5, b'N'),
    ('', 0, 0, 0, '', '', N, N, N, b'V'),
]
open('../distinta/Dbase0.DTT', 'wb').write(b''.join(dist_vecchia(*x) for x in vecchi))
open('../distinta/Dbase0.KEY', 'wb').write(struct.pack('<6i', N, N, N, N, N, 1))
open('../distinta/DbaseN0.DTT.atteso', 'wb').write(b''.join(
    dist(c, q, sf, co, 1.0, um, d, 0, su, a, cm, st) for (c, q, sf, co, d, um, su, a, cm, st) in vecchi))

# One stored component at every offset.
open('../distinta/componente.bin', 'wb').write(
    dist('BULLONE-10', 1.5, 2.5, 0.75, 3.0, 'kg', 'Bullone à testa esagonale', 4, 17, 42, 5, b'N'))
