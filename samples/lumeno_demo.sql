-- The sample database of QReport Lumeno ("LumenoDemo"): a small trading
-- company with customers, orders and their items (master-detail), products in
-- categories (groups and lookups), employees with photos, dates, money, NULLs
-- and names beyond ASCII; sized so that list reports run to several pages.
-- big_table holds 1,000,000 generated rows for benchmarks.
--
-- Rows are generated from fixed formulas, so every build gives the same data.

PRAGMA page_size = 4096;
PRAGMA synchronous = OFF;
BEGIN;

CREATE TABLE categories (
  id INTEGER PRIMARY KEY,
  name VARCHAR(30) NOT NULL,
  description VARCHAR(80)
);
INSERT INTO categories VALUES
  (1, 'Beverages', 'Soft drinks, coffees, teas, beers and ales'),
  (2, 'Condiments', 'Sweet and savoury sauces, relishes, spreads'),
  (3, 'Confections', 'Desserts, candies and sweet breads'),
  (4, 'Dairy Products', 'Cheeses'),
  (5, 'Grains & Cereals', 'Breads, crackers, pasta and cereal'),
  (6, 'Meat & Poultry', 'Prepared meats'),
  (7, 'Produce', 'Dried fruit and bean curd'),
  (8, 'Seafood', NULL);

CREATE TABLE products (
  id INTEGER PRIMARY KEY,
  category_id INTEGER NOT NULL REFERENCES categories (id),
  name VARCHAR(40) NOT NULL,
  unit_price CURRENCY NOT NULL,
  in_stock SMALLINT,
  discontinued BOOLEAN NOT NULL
);
CREATE INDEX products_by_category ON products (category_id, name);
CREATE INDEX products_by_name ON products (name);

-- 64 products: a base name per category and a variety.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 64)
INSERT INTO products
SELECT i,
       (i - 1) % 8 + 1,
       CASE (i - 1) % 8
         WHEN 0 THEN 'Kaffe'
         WHEN 1 THEN 'Moutarde'
         WHEN 2 THEN 'Schokolade'
         WHEN 3 THEN 'Fromage'
         WHEN 4 THEN 'Knäckebröd'
         WHEN 5 THEN 'Jamón'
         WHEN 6 THEN 'Tofu'
         ELSE 'Sill' END
       || ' ' || CASE ((i - 1) / 8) WHEN 0 THEN 'Classic' WHEN 1 THEN 'Extra' WHEN 2 THEN 'Gourmet' WHEN 3 THEN 'Light'
                                    WHEN 4 THEN 'Bio' WHEN 5 THEN 'Royal' WHEN 6 THEN 'Rústico' ELSE 'Spezial' END,
       round(2.5 + (i * 37 % 200) * 0.75, 2),
       CASE WHEN i % 11 = 0 THEN NULL ELSE i * 13 % 120 END,
       i % 9 = 0
FROM n;

CREATE TABLE customers (
  id INTEGER PRIMARY KEY,
  company VARCHAR(50) NOT NULL,
  contact VARCHAR(40),
  address VARCHAR(60),
  city VARCHAR(30),
  postal_code VARCHAR(10),
  country VARCHAR(30),
  phone VARCHAR(24),
  customer_since DATE,
  credit_limit CURRENCY
);
CREATE INDEX customers_by_company ON customers (company);
CREATE INDEX customers_by_country ON customers (country, city);

-- 240 customers from lists of words, places and people.
CREATE TEMP TABLE word (k INTEGER PRIMARY KEY, w TEXT);
INSERT INTO word VALUES (0, 'Alfreds'), (1, 'Blauer See'), (2, 'Comércio'), (3, 'Du monde'), (4, 'Ernst'),
  (5, 'Folk och fä'), (6, 'Galería'), (7, 'Hungry Owl'), (8, 'Île-de-France'), (9, 'Königlich'),
  (10, 'Lazy K'), (11, 'Maison Dewey'), (12, 'Nordsjø'), (13, 'Océano'), (14, 'Piccolo'), (15, 'Québec');
CREATE TEMP TABLE suffix (k INTEGER PRIMARY KEY, w TEXT);
INSERT INTO suffix VALUES (0, 'Futterkiste'), (1, 'Delikatessen'), (2, 'Mineiro'), (3, 'Épicerie'), (4, 'Handel'),
  (5, 'HB'), (6, 'Gourmet'), (7, 'Import Store'), (8, 'Trading'), (9, 'Markt'), (10, 'Kiosk'), (11, 'Ltd.'),
  (12, 'Fiskeri'), (13, 'Ultramarinos'), (14, 'Alimentari');
CREATE TEMP TABLE place (k INTEGER PRIMARY KEY, city TEXT, country TEXT, prefix TEXT);
INSERT INTO place VALUES (0, 'Berlin', 'Germany', '030'), (1, 'México D.F.', 'Mexico', '(5)'),
  (2, 'London', 'UK', '(171)'), (3, 'Luleå', 'Sweden', '0921'), (4, 'Mannheim', 'Germany', '0621'),
  (5, 'Strasbourg', 'France', '88'), (6, 'Madrid', 'Spain', '(91)'), (7, 'Marseille', 'France', '91'),
  (8, 'Tsawassen', 'Canada', '(604)'), (9, 'Bräcke', 'Sweden', '0695'), (10, 'São Paulo', 'Brazil', '(11)'),
  (11, 'Kraków', 'Poland', '12'), (12, 'Århus', 'Denmark', '86'), (13, 'Genève', 'Switzerland', '022'),
  (14, 'Reykjavík', 'Iceland', '354'), (15, 'Portland', 'USA', '(503)'), (16, 'Oulu', 'Finland', '981'),
  (17, 'Torino', 'Italy', '011');
CREATE TEMP TABLE person (k INTEGER PRIMARY KEY, first TEXT, last TEXT);
INSERT INTO person VALUES (0, 'Maria', 'Anders'), (1, 'Ana', 'Trujillo'), (2, 'Thomas', 'Hardy'),
  (3, 'Christina', 'Berglund'), (4, 'Hanna', 'Moos'), (5, 'Frédérique', 'Citeaux'), (6, 'Martín', 'Sommer'),
  (7, 'Laurence', 'Lebihan'), (8, 'Elizabeth', 'Lincoln'), (9, 'Søren', 'Østergaard'), (10, 'Zoë', 'Kowalczyk'),
  (11, 'Jytte', 'Petersen'), (12, 'Łukasz', 'Wiśniewski'), (13, 'Renée', 'Dupré'), (14, 'Jörg', 'Brühl'),
  (15, 'Sigurður', 'Þórsson'), (16, 'Pirkko', 'Koskitalo'), (17, 'Giovanni', 'Rovelli'), (18, 'Yoshi', 'Tannamuri');

WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 240)
INSERT INTO customers
SELECT i,
       (SELECT w FROM word WHERE k = i % 16) || ' ' || (SELECT w FROM suffix WHERE k = (i * 7) % 15)
         || CASE WHEN i > 16 * 15 / 2 THEN ' ' || (i / 16) ELSE '' END,
       (SELECT first || ' ' || last FROM person WHERE k = (i * 5) % 19),
       'Straße ' || (i * 17 % 150 + 1),
       (SELECT city FROM place WHERE k = (i * 3) % 18),
       CASE WHEN i % 13 = 0 THEN NULL ELSE printf('%05d', i * 7919 % 99999) END,
       (SELECT country FROM place WHERE k = (i * 3) % 18),
       CASE WHEN i % 7 = 0 THEN NULL
            ELSE (SELECT prefix FROM place WHERE k = (i * 3) % 18) || '-' || printf('%03d %04d', i * 31 % 1000, i * 97 % 10000) END,
       date('2010-01-01', '+' || (i * 53 % 4700) || ' days'),
       CASE WHEN i % 5 = 0 THEN NULL ELSE (i * 211 % 40 + 1) * 500 END
FROM n;

CREATE TABLE employees (
  id INTEGER PRIMARY KEY,
  first_name VARCHAR(20) NOT NULL,
  last_name VARCHAR(30) NOT NULL,
  title VARCHAR(40),
  reports_to INTEGER,
  birth_date DATE,
  hire_date DATE,
  salary CURRENCY,
  photo BLOB,
  notes TEXT
);
-- The photo is a 2 x 2 pixel 24-bit BMP; two employees have none.
INSERT INTO employees VALUES
  (1, 'Nancy', 'Davolio', 'Sales Representative', 2, '1968-12-08', '2012-05-01', 3850.00,
   X'424D46000000000000003600000028000000020000000200000001001800000000001000000013'
   || X'0B0000130B000000000000000000000000FF00FF00000000FF0000FFFFFF0000', 'Education includes a BA in psychology.'),
  (2, 'Andrew', 'Fuller', 'Vice President, Sales', NULL, '1972-02-19', '2012-08-14', 9200.00,
   X'424D460000000000000036000000280000000200000002000000010018000000000010000000130B0000130B000000000000000000000000FF00FF00000000FF0000FFFFFF0000',
   'Fluent in French and Italian.'),
  (3, 'Janet', 'Leverling', 'Sales Representative', 2, '1983-08-30', '2013-04-01', 3520.50, NULL, NULL),
  (4, 'Margaret', 'Peacock', 'Sales Representative', 2, '1957-09-19', '2013-05-03', 3640.00,
   X'424D460000000000000036000000280000000200000002000000010018000000000010000000130B0000130B000000000000000000000000FF00FF00000000FF0000FFFFFF0000',
   'Member of the Toastmasters.'),
  (5, 'Steven', 'Buchanan', 'Sales Manager', 2, '1975-03-04', '2013-10-17', 5400.00,
   X'424D460000000000000036000000280000000200000002000000010018000000000010000000130B0000130B000000000000000000000000FF00FF00000000FF0000FFFFFF0000',
   NULL),
  (6, 'Michael', 'Suyama', 'Sales Representative', 5, '1983-07-02', '2013-10-17', 3100.00, NULL, 'Prefers e-mail.'),
  (7, 'Robert', 'King', 'Sales Representative', 5, '1980-05-29', '2014-01-02', 3325.75,
   X'424D460000000000000036000000280000000200000002000000010018000000000010000000130B0000130B000000000000000000000000FF00FF00000000FF0000FFFFFF0000',
   NULL),
  (8, 'Laura', 'Callahan', 'Inside Sales Coordinator', 2, '1978-01-09', '2014-03-05', 2950.00,
   X'424D460000000000000036000000280000000200000002000000010018000000000010000000130B0000130B000000000000000000000000FF00FF00000000FF0000FFFFFF0000',
   'Reads French.'),
  (9, 'Anne', 'Dodsworth', 'Sales Representative', 5, '1986-01-27', '2014-11-15', 3050.00,
   X'424D460000000000000036000000280000000200000002000000010018000000000010000000130B0000130B000000000000000000000000FF00FF00000000FF0000FFFFFF0000',
   NULL),
  (10, 'José', 'Núñez', 'Sales Representative', 5, '1990-06-12', '2018-02-01', 2800.00,
   X'424D460000000000000036000000280000000200000002000000010018000000000010000000130B0000130B000000000000000000000000FF00FF00000000FF0000FFFFFF0000',
   'Speaks Spanish and Portuguese.'),
  (11, 'Åsa', 'Lindqvist', 'Logistics', 8, '1992-10-03', '2019-09-09', 2700.00,
   X'424D460000000000000036000000280000000200000002000000010018000000000010000000130B0000130B000000000000000000000000FF00FF00000000FF0000FFFFFF0000',
   NULL),
  (12, 'Chloé', 'Müller-Lüdenscheidt', 'Accounting', 2, '1988-04-21', '2020-01-15', 4100.00,
   X'424D460000000000000036000000280000000200000002000000010018000000000010000000130B0000130B000000000000000000000000FF00FF00000000FF0000FFFFFF0000',
   NULL);

CREATE TABLE orders (
  id INTEGER PRIMARY KEY,
  customer_id INTEGER NOT NULL REFERENCES customers (id),
  employee_id INTEGER REFERENCES employees (id),
  order_date DATETIME NOT NULL,
  ship_date DATE,
  freight CURRENCY,
  ship_city VARCHAR(30)
);
CREATE INDEX orders_by_customer ON orders (customer_id, order_date);
CREATE INDEX orders_by_date ON orders (order_date);

-- 1200 orders; every customer whose number is a multiple of 12 has none.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200)
INSERT INTO orders
SELECT 10000 + i,
       c,
       i % 12 + 1,
       datetime('2022-01-03 08:00:00', '+' || (i * 11 % 1090) || ' days', '+' || (i * 37 % 540) || ' minutes'),
       CASE WHEN i % 17 = 0 THEN NULL
            ELSE date('2022-01-03', '+' || (i * 11 % 1090 + i % 9 + 1) || ' days') END,
       round((i * 7 % 300) * 0.33 + 1.5, 2),
       (SELECT city FROM customers WHERE id = c)
FROM (SELECT i, CASE WHEN (i * 97 % 240 + 1) % 12 = 0 THEN (i * 97 % 240 + 2) ELSE (i * 97 % 240 + 1) END AS c FROM n);

CREATE TABLE order_items (
  order_id INTEGER NOT NULL REFERENCES orders (id),
  line SMALLINT NOT NULL,
  product_id INTEGER NOT NULL REFERENCES products (id),
  quantity SMALLINT NOT NULL,
  unit_price CURRENCY NOT NULL,
  discount FLOAT NOT NULL,
  PRIMARY KEY (order_id, line)
);

-- One to five lines per order.
WITH RECURSIVE line(l) AS (SELECT 1 UNION ALL SELECT l + 1 FROM line WHERE l < 5)
INSERT INTO order_items
SELECT x.id, x.l, x.p, (x.id * x.l * 7 % 40) + 1, (SELECT unit_price FROM products WHERE id = x.p),
       CASE WHEN (x.id + x.l) % 6 = 0 THEN 0.05 WHEN (x.id + x.l) % 10 = 0 THEN 0.1 ELSE 0 END
FROM (SELECT o.id AS id, l, (o.id * 13 + l * 7) % 64 + 1 AS p
      FROM orders o JOIN line ON l <= o.id % 5 + 1) AS x;

-- Rows for benchmarks: opening and stepping through a large result.
CREATE TABLE big_table (
  id INTEGER PRIMARY KEY,
  name VARCHAR(30) NOT NULL,
  amount FLOAT,
  quantity INTEGER,
  created DATETIME,
  flag BOOLEAN
);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
INSERT INTO big_table
SELECT i,
       'Row ' || i || ' ' || substr('abcdefghijklmnopqrstuvwxyz', i % 26 + 1, 5),
       CASE WHEN i % 101 = 0 THEN NULL ELSE (i * 7919 % 100000) / 100.0 END,
       i * 31 % 1000,
       datetime('2020-01-01', '+' || (i % 1461) || ' days', '+' || (i % 86400) || ' seconds'),
       i % 2
FROM n;

COMMIT;
ANALYZE;
