// A template's positions and sizes are dialog units: a quarter of the font's average character width across,
// an eighth of its height down. The page turns them into pixels of the font the template names.

// The font's average character width and height, the units of a template; rounded as dialog layouts always
// were: (width of the 52 letters / 26 + 1) / 2.
function baseUnits(face, points) {
  const context = document.createElement('canvas').getContext('2d');
  context.font = `${points}pt ${face}, Arial, sans-serif`;
  const sample = context.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
  const average = Math.trunc((Math.round(sample.width) / 26 + 1) / 2);
  const height = Math.ceil(sample.fontBoundingBoxAscent + sample.fontBoundingBoxDescent);
  return { average, height };
}
const mulDiv = (value, numerator, denominator) => Math.round(value * numerator / denominator);

// Converters from dialog units to pixels, across (x) and down (y), for the template's font.
export function dialogUnits(face, points) {
  const units = baseUnits(face, points);
  return {
    x: (v) => mulDiv(v, units.average, 4),
    y: (v) => mulDiv(v, units.height, 8),
  };
}
