// The order of the preset list. Factory presets go by category (CATEGORY_ORDER), keeping the written
// order within a category; a missing or unknown category sorts last. User presets (no category) follow,
// in name order with case ignored, which is how the native side lists them.

export function sortByCategory(presets, categoryOrder) {
  const rank = (p) => {
    const i = categoryOrder.indexOf(p.category);
    return i < 0 ? categoryOrder.length : i;
  };
  return presets
    .map((p, i) => [p, i])
    .sort((a, b) => rank(a[0]) - rank(b[0]) || a[1] - b[1])
    .map((x) => x[0]);
}

export const isUserPreset = (p) => !p.category;

// Name order, case ignored; names that differ only in case keep a fixed order between them.
export function compareNames(a, b) {
  return a.localeCompare(b, undefined, { sensitivity: "base" }) || (a < b ? -1 : a > b ? 1 : 0);
}

// Puts a user preset into `list` in its place (a user preset of the same name is replaced; a factory
// preset of that name stays). Returns the new preset's index.
export function placeUserPreset(list, preset) {
  const old = list.findIndex((p) => isUserPreset(p) && p.name === preset.name);
  if (old >= 0) list.splice(old, 1);
  let at = list.length;
  while (at > 0 && isUserPreset(list[at - 1]) && compareNames(list[at - 1].name, preset.name) > 0) at--;
  list.splice(at, 0, preset);
  return at;
}

// A stored preset the page can use: a name and a parameter set.
export function isUsablePreset(p) {
  return !!p && typeof p.name === "string" && p.name.trim() !== "" && !!p.data && typeof p.data === "object" && !Array.isArray(p.data);
}
