// The project room: folder commands of the desktop shell, the served project files, and the
// tag list and configuration that the project files mirror. Built over an injected invoke and
// HTTP road, so the rules above it run against fakes.
import { http as platformHttp, isSuccess, type StatusReply } from '../platform/http';
import { invoke as platformInvoke } from '../platform/invoke';

export type Invoke = <T = unknown>(command: string, ...args: unknown[]) => Promise<T>;

export interface HttpRoad {
  get: <T = StatusReply>(path: string) => Promise<T>;
  post: <T = StatusReply>(path: string, body: unknown, options?: { timeoutMs?: number }) => Promise<T>;
}

// One folder the back end found: {id "local_" + folder, name, path, createdAt}.
export interface ProjectFolderEntry {
  id: string;
  name: string;
  path: string;
  createdAt?: number;
}

export interface FolderReply {
  success: boolean;
  path?: string;
  error?: string;
  message?: string;
  newId?: string;
  newPath?: string;
}

// What the file dialogs answer: cancelled, or the chosen file (with its text for an open).
export interface FileDialogReply {
  canceled?: boolean;
  filePath?: string;
  content?: string;
  error?: string;
}

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface SaveAsReply {
  canceled?: boolean;
  newDirPath?: string;
  newProjName?: string;
  error?: string;
}

export interface PackageReply {
  success?: boolean;
  canceled?: boolean;
  exists?: boolean;
  filePath?: string;
  projectName?: string;
  projectPath?: string;
  error?: string;
}

export function projectApi(invoke: Invoke, http: HttpRoad) {
  return {
    // null: the file does not exist. A rejection: the shell could not read it.
    readFile: (folder: string, file: string) => invoke<string | null>('read-project-file', folder, file),
    // The shell answers whether the file was written; false counts as a failure.
    writeFile: async (folder: string, file: string, text: string) => {
      const written = await invoke<boolean>('write-project-file', folder, file, text);
      if (written !== true) throw new Error(`write failed: ${file}`);
    },
    // The browser road: the content when the route found the file, else null.
    readServedFile: async (file: string) => {
      const reply = await http.get<StatusReply>(`/project-file?name=${encodeURIComponent(file)}`);
      return isSuccess(reply) && typeof reply.content === 'string' && reply.content !== '' ? reply.content : null;
    },
    listFolders: () => invoke<ProjectFolderEntry[]>('get-projects-list'),
    // The project folder the back end opened last, or null when none is recorded: the copy of
    // its pointer ".last_project" in the folder get-app-data-path answers (Documents/Tavrix),
    // which the back end writes with the pointer itself.
    recordedFolder: async () => {
      const folder = await invoke<string | null>('get-app-data-path');
      if (typeof folder !== 'string' || folder === '') return null;
      const text = await invoke<string | null>('read-project-file', folder, '.last_project');
      return typeof text === 'string' && text.trim() !== '' ? text.trim() : null;
    },
    createFolder: (name: string) => invoke<FolderReply>('create-project-folder', name),
    deleteFolder: (path: string) => invoke<FolderReply>('delete-project-folder', path),
    renameFolder: (oldName: string, newName: string, oldPath: string) =>
      invoke<FolderReply>('rename-project-folder', oldName, newName, oldPath),
    openFolder: (path: string) => invoke<FolderReply>('open-external-folder', path),
    // The chosen folder's path, or null when the dialog was cancelled.
    selectFolder: () => invoke<string | null>('select_project_folder'),
    openFileDialog: (options: { title: string; defaultPath?: string; filters: FileFilter[] }) =>
      invoke<FileDialogReply>('open-file', options),
    saveFileDialog: (options: { title: string; defaultPath?: string; filters: FileFilter[]; content: string }) =>
      invoke<FileDialogReply>('save-file', options),
    saveAsFolder: (srcPath: string | undefined, projContent: string, currentName: string | undefined) =>
      invoke<SaveAsReply>('save-project-as-folder', srcPath, projContent, currentName),
    backup: (projectPath: string, projectName: string, includeDb: boolean) =>
      invoke<PackageReply>('backup-project', projectPath, projectName, includeDb),
    // filePath absent: the back end asks for the package with its own dialog.
    importPackage: (filePath: string | undefined, overwrite: boolean) =>
      invoke<PackageReply>('import-project', filePath, overwrite),
    openProjectWindow: (projectJson: string) => invoke('open-new-project-window', projectJson),
    configureProject: (path: string, timeoutMs: number) => http.post<StatusReply>('/configure-project', { path }, { timeoutMs }),
    cleanHistory: (path: string) => http.post<StatusReply>('/clean-history', { path }),
    closeProject: (path: string | undefined) => http.post('/close-project', { path: path ?? '' }),
    getTags: () => http.get<Record<string, unknown>>('/tags?all=true'),
    getConfigs: () => http.get<StatusReply>('/configs'),
    postConfigs: (body: unknown) => http.post<StatusReply>('/configs', body),
  };
}

export type ProjectApi = ReturnType<typeof projectApi>;

export const projectsApi: ProjectApi = projectApi(platformInvoke, platformHttp);

// Compacts the open project's database (POST /api/vacuum-db).
export const vacuumDatabase = () => platformHttp.post<StatusReply>('/vacuum-db', {}, { timeoutMs: 120000 });
