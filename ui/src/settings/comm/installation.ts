// Addresses that belong to the installation, not to the code: set at build time.
// The REST endpoint filled into an empty "서버 URL" (the same service as the tag-alias lookup).
export const kDefaultRestEndpoint: string = (import.meta.env?.VITE_TAVRIX_REST_ENDPOINT as string | undefined) ?? '';
