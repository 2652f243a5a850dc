// Knob dial geometry: angles in degrees clockwise from twelve o'clock; the travel runs from 225°
// (seven-thirty) through 0° to 135° (four-thirty).
export const ARC_START = 225;
export const ARC_SWEEP = 270;

export function polar(cx, cy, r, a) {
  const rad = ((a - 90) * Math.PI) / 180;
  return [cx + r * Math.cos(rad), cy + r * Math.sin(rad)];
}
// An SVG arc from a1 to a2 (either order), coordinates with two decimals; empty under 0.01°.
export function arcPath(cx, cy, r, a1, a2) {
  if (Math.abs(a2 - a1) < 0.01) return "";
  const lo = Math.min(a1, a2);
  const hi = Math.max(a1, a2);
  const [x1, y1] = polar(cx, cy, r, lo);
  const [x2, y2] = polar(cx, cy, r, hi);
  const large = hi - lo > 180 ? 1 : 0;
  return `M ${x1.toFixed(2)} ${y1.toFixed(2)} A ${r} ${r} 0 ${large} 1 ${x2.toFixed(2)} ${y2.toFixed(2)}`;
}
// The value arc of a control at position p (0 … 1): from the start, or from 0 for a bipolar range.
export function valueArc(p, zeroPos, bipolar) {
  const origin = bipolar ? ARC_START + ARC_SWEEP * zeroPos : ARC_START;
  return arcPath(32, 32, 29, origin, ARC_START + ARC_SWEEP * p);
}
