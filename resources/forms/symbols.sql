-- Symbol library: the symbol types and the symbols offered for each (XZ 1);
-- rows with XZ 0 are kept in the library but not offered.
INSERT INTO FHLB (FHLB, LBMC) VALUES
('DW', '计量单位'),
('SX', '数学符号'),
('XL', '希腊字母'),
('TS', '特殊符号');

INSERT INTO FHK (FHLB, XZ, FH) VALUES
('DW', 1, 'm'), ('DW', 1, 'km'), ('DW', 1, 'm2'), ('DW', 1, 'm3'), ('DW', 1, '㎡'),
('DW', 1, '%'), ('DW', 1, '‰'), ('DW', 0, 'mm'),
('SX', 1, '±'), ('SX', 1, '×'), ('SX', 1, '÷'), ('SX', 1, '≤'), ('SX', 1, '≥'),
('SX', 1, '≠'), ('SX', 1, '≈'), ('SX', 1, '∑'), ('SX', 1, '√'),
('XL', 1, 'α'), ('XL', 1, 'β'), ('XL', 1, 'γ'), ('XL', 1, 'δ'), ('XL', 1, 'θ'),
('XL', 1, 'λ'), ('XL', 1, 'μ'), ('XL', 1, 'π'), ('XL', 1, 'σ'), ('XL', 1, 'φ'),
('TS', 1, '°'), ('TS', 1, '′'), ('TS', 1, '″'), ('TS', 1, '№'), ('TS', 1, '※'),
('TS', 1, '△'), ('TS', 1, '○'), ('TS', 0, '□');
