// Small helpers shared by every module.
export const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
export const deepCopy = (x) => JSON.parse(JSON.stringify(x));
