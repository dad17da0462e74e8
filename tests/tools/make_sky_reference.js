#!/usr/bin/env node
// Makes the reference tables of the engine's phase, season and Sun-and-Moon
// tests (tests/fixtures/sky_reference/) with astronomy-engine, a theory and
// code apart from the engine's (its own Moon, VSOP87 Earth, precession and
// nutation). The tests read the committed tables and need no network.
//
// To make them again, from the top of the tree (the version is pinned, so
// the tables come out the same):
//   dir=$(mktemp -d) && (cd "$dir" && npm install astronomy-engine@2.1.19)
//   NODE_PATH="$dir/node_modules" node tests/tools/make_sky_reference.js tests/fixtures/sky_reference
//
// Delta T is astronomy-engine's default, the Espenak-Meeus polynomials: the
// model the engine uses, so that the instants compare where the models of
// Delta T part (by minutes near 2200).
//
// The phases are the instants when the Moon's apparent geocentric ecliptic
// longitude of date less the Sun's is 0, 90, 180 or 270 degrees. The
// package's SearchMoonPhase measures the Sun's geometric longitude (without
// aberration), which puts its phases some 40 s after those of the apparent
// longitudes; the table therefore searches the package's own apparent
// longitudes (Ecliptic(GeoMoon) and SunPosition, the Sun that its Seasons
// search follows) with its own Search.
'use strict';

const fs = require('fs');
const path = require('path');
const Astronomy = require('astronomy-engine');

const kVersion = '2.1.19';
const kUnixSecondsAtJ2000 = 946728000;
const kDaysPerTropicalYear = 365.24217;  // astronomy-engine's Delta T year

const outDir = process.argv[2];
if (!outDir) {
  console.error('usage: node make_sky_reference.js OUTPUT_FOLDER');
  process.exit(2);
}
const installed = JSON.parse(fs.readFileSync(
    path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'), 'utf8'));
if (installed.version !== kVersion) {
  console.error(`astronomy-engine ${installed.version} is installed; the tables are made with ${kVersion}`);
  process.exit(1);
}

const header = (what, columns) => [
  `# ${what}`,
  `# Made by tests/tools/make_sky_reference.js with astronomy-engine ${kVersion} (npm);`,
  '# Delta T: its default, the Espenak-Meeus polynomials. Instants: seconds since the Unix epoch, UT.',
  columns,
].join('\n') + '\n';

const unixSeconds = (time) => time.ut * 86400 + kUnixSecondsAtJ2000;
const utcText = (time) => time.date.toISOString().replace(/\.\d+Z$/, 'Z');
const write = (name, text) => fs.writeFileSync(path.join(outDir, name), text);

// Delta T at decimal years: the argument of DeltaT_EspenakMeeus is UT in
// days from J2000.0, whose decimal year is 2000 + (ut - 14) / 365.24217.
// The range's ends, a year inside each span of the model and each boundary
// between spans 0.001 year (9 hours) on either side: the published
// expressions meet with jumps of up to 0.05 s.
function deltaT() {
  const years = [1800.001, 1830, 1859.999, 1860.001, 1880, 1899.999, 1900.001, 1910, 1919.999,
    1920.001, 1930, 1940.999, 1941.001, 1950, 1960.999, 1961.001, 1975, 1985.999, 1986.001, 2000,
    2004.999, 2005.001, 2017.29, 2030, 2049.999, 2050.001, 2100, 2149.999, 2150.001, 2175, 2200];
  const rows = years.map((y) => {
    const ut = 14 + (y - 2000) * kDaysPerTropicalYear;
    return `${y},${Astronomy.DeltaT_EspenakMeeus(ut).toFixed(6)}`;
  });
  write('delta_t.csv',
      header('Delta T (TT - UT, seconds) of the Espenak-Meeus polynomials at decimal years: ' +
             'astronomy-engine DeltaT_EspenakMeeus.', 'decimal_year,delta_t_seconds') +
      rows.join('\n') + '\n');
}

function longitudeOffset(degrees) {
  let x = degrees % 360;
  if (x <= -180) x += 360;
  if (x > 180) x -= 360;
  return x;
}

function apparentElongation(time) {
  return Astronomy.Ecliptic(Astronomy.GeoMoon(time)).elon - Astronomy.SunPosition(time).elon;
}

// Every phase whose instant falls in the UT year: the package's quarters
// (geometric Sun) found one by one, each searched again on the apparent
// longitudes within a few hours of it.
function phasesOfYear(year) {
  const start = Date.UTC(year, 0, 1);
  const end = Date.UTC(year + 1, 0, 1);
  const rows = [];
  let quarter = Astronomy.SearchMoonQuarter(new Date(start - 86400e3));
  while (quarter.time.date.getTime() < end + 86400e3) {
    const target = quarter.quarter * 90;
    const time = Astronomy.Search((t) => longitudeOffset(apparentElongation(t) - target),
        quarter.time.AddDays(-0.2), quarter.time.AddDays(0.2), {dt_tolerance_seconds: 0.01});
    if (!time) throw new Error(`no apparent phase near ${quarter.time}`);
    const ms = time.date.getTime();
    if (ms >= start && ms < end) {
      rows.push(`${year},${quarter.quarter},${unixSeconds(time).toFixed(1)},${utcText(time)}`);
    }
    quarter = Astronomy.NextMoonQuarter(quarter);
  }
  return rows;
}

// Every phase of every tenth year and of the range's first two and last two.
function moonPhases() {
  const years = [1801, 2199];
  for (let y = 1800; y <= 2200; y += 10) years.push(y);
  years.sort((a, b) => a - b);
  const rows = years.flatMap(phasesOfYear);
  write('moon_phases.csv',
      header('Instants of the Moon\'s phases: every phase of every tenth year 1800-2200 and of ' +
             '1801 and 2199. quarter: 0 new, 1 first quarter, 2 full, 3 last quarter.',
             'year,quarter,unix_seconds,utc') +
      rows.join('\n') + '\n');
}

function seasons() {
  const rows = [];
  for (let year = 1800; year <= 2200; ++year) {
    const s = Astronomy.Seasons(year);
    [s.mar_equinox, s.jun_solstice, s.sep_equinox, s.dec_solstice].forEach((time, season) => {
      rows.push(`${year},${season},${unixSeconds(time).toFixed(1)},${utcText(time)}`);
    });
  }
  write('seasons.csv',
      header('Equinoxes and solstices of every year 1800-2200 (Seasons). season: 0 March ' +
             'equinox, 1 June solstice, 2 September equinox, 3 December solstice.',
             'year,season,unix_seconds,utc') +
      rows.join('\n') + '\n');
}

// The Moon's lit fraction, phase angle and distance (Illumination) and the
// Sun's and Moon's apparent geocentric right ascension and declination of
// date (GeoVector with aberration, turned to the true equator of date) at
// 500 instants 292 d 22 h 26 m 14 s apart from 1800-01-01: each step moves
// the lunation on by 2.4 days, so the instants go through every phase.
function sunAndMoon() {
  const step = 292 * 86400 + 22 * 3600 + 26 * 60 + 14;
  const first = Date.UTC(1800, 0, 1) / 1000;
  const rows = [];
  for (let i = 0; i < 500; ++i) {
    const seconds = first + i * step;
    const time = Astronomy.MakeTime(new Date(seconds * 1000));
    const illumination = Astronomy.Illumination(Astronomy.Body.Moon, time);
    const toDate = Astronomy.Rotation_EQJ_EQD(time);
    const place = (body) => Astronomy.EquatorFromVector(
        Astronomy.RotateVector(toDate, Astronomy.GeoVector(body, time, true)));
    const sun = place(Astronomy.Body.Sun);
    const moon = place(Astronomy.Body.Moon);
    rows.push([seconds, utcText(time), illumination.phase_fraction.toFixed(6),
      illumination.phase_angle.toFixed(5), (illumination.geo_dist * Astronomy.KM_PER_AU).toFixed(1),
      sun.ra.toFixed(7), sun.dec.toFixed(6), moon.ra.toFixed(7), moon.dec.toFixed(6)].join(','));
  }
  write('sun_and_moon.csv',
      header('The Moon\'s lit fraction, phase angle (degrees) and geocentric distance (km) ' +
             '(Illumination), and the apparent geocentric right ascension (hours) and ' +
             'declination (degrees) of date of the Sun and the Moon.',
             'unix_seconds,utc,moon_lit_fraction,moon_phase_angle_degrees,moon_distance_km,' +
             'sun_ra_hours,sun_dec_degrees,moon_ra_hours,moon_dec_degrees') +
      rows.join('\n') + '\n');
}

fs.mkdirSync(outDir, {recursive: true});
deltaT();
moonPhases();
seasons();
sunAndMoon();
