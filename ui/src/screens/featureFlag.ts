// How a screen's host reads the frame's shown flag of one of its windows (the frame hands its
// store's hook in: the flags live above the screens).
export type FeatureFlag<Id extends string> = (id: Id) => [open: boolean, close: () => void];
